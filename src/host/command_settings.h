// What the quillmar command is told by its arguments and the environment:
// the PC's settings, and the host's own (the window or none, screenshots).
#pragma once

#include <string>
#include <vector>

#include "machine/pc.h"

namespace quillmar {

struct CommandSettings {
    PcSettings pc;
    bool headless = false;                // QUILLMAR_DISPLAY=headless
    std::string screenshot_pattern;       // QUILLMAR_SCREENSHOT
    bool errors_in_dialog = false;        // QUILLMAR_ERRORS=dialog, as the desktop entry starts it
};

// Takes the words the editor's name is made of and reads the QUILLMAR_*
// environment. A setting that cannot be used gives false with a one-line
// message in `error`.
bool read_command_settings(std::vector<std::string> words, CommandSettings& settings, std::string& error);

}  // namespace quillmar
