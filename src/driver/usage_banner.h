// The help text shown when no file is named, "$"-terminated for DOS's
// console output. Each line ends in a line feed and then a carriage return.
#pragma once

namespace quillmar {

inline constexpr const char usage_banner[] =
    "QUILLMAR - palette-editor in screen-mode 640*350*16 (mode 10h).\n\r"
    "\n\r"
    "Use: quillmar file_name[.pcx]\n\r"
    "Hot-key:  <Up>,<Down>,<Left>,<Right> - cursor-motion,\n\r"
    "          <Space> - to change bit of palette-register,\n\r"
    "          <Enter> - exit with save of palette,\n\r"
    "          <Esc> - exit without save of palette.\n\r"
    "$";

}  // namespace quillmar
