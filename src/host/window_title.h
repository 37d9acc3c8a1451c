// The window's title once DOS has opened the file.
#pragma once

#include <string>

#include "machine/printable_text.h"
#include "machine/file_layer.h"

namespace quillmar {

// The program, the file (printable, so that the desktop is handed valid
// UTF-8 and no control), and why the save cannot write to it, if it cannot.
inline std::string window_title(const char* file_name, WriteAccess access) {
    std::string title = "QUILLMAR - " + printable(file_name);
    if (access == WriteAccess::read_only) title += " (read-only)";
    if (access == WriteAccess::in_use) title += " (in use)";
    return title;
}

}  // namespace quillmar
