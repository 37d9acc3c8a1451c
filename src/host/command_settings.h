// What the quillmar command is told by its arguments and the environment:
// the PC's settings, and the host's own (the window or none, screenshots).
#pragma once

#include <string>

#include "machine/pc.h"

namespace quillmar {

struct CommandSettings {
    PcSettings pc;
    bool headless = false;                // QUILLMAR_DISPLAY=headless
    std::string screenshot_pattern;       // QUILLMAR_SCREENSHOT
    bool errors_in_dialog = false;        // QUILLMAR_ERRORS=dialog, as the desktop entry starts it
};

// Reads the arguments and the QUILLMAR_* environment. A setting that cannot
// be used gives false with a one-line message in `error`.
bool read_command_settings(int argc, char** argv, CommandSettings& settings, std::string& error);

}  // namespace quillmar
