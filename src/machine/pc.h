// The emulated PC the program runs on: the EGA card with the BIOS video
// service, the keyboard, and DOS with its command tail and files, wired to a
// front end. Settings come from the command line and the environment.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "machine/bios_video.h"
#include "machine/dos_services.h"
#include "machine/ega_card.h"
#include "machine/file_layer.h"
#include "machine/front_end.h"
#include "machine/key_code.h"
#include "machine/keyboard.h"
#include "host/screenshot.h"

namespace quillmar {

struct PcSettings {
    std::vector<std::string> arguments;   // after the program's name
    bool headless = false;                // QUILLMAR_DISPLAY=headless
    std::vector<KeyCode> keys;            // QUILLMAR_KEYS
    std::string screenshot_pattern;       // QUILLMAR_SCREENSHOT
};

// Reads the arguments and the QUILLMAR_* environment. A setting that cannot
// be used gives false with a one-line message in `error`.
bool read_pc_settings(int argc, char** argv, PcSettings& settings, std::string& error);

// The PC sees the mode changes and the waits for a key: it takes the
// screenshots there and hands the mode changes on to the front end.
class Pc final : private ModeObserver, private KeyWaitObserver, private FileOpenObserver {
public:
    Pc(const PcSettings& settings, FileLayer& files, FrontEnd& front_end,
       std::FILE* standard_output = stdout, std::FILE* standard_error = stderr,
       int console_fd = 0);

    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    EgaCard card;
    BiosVideo bios_video{card};
    Screenshots screenshots;
    Keyboard keyboard;
    DosServices dos;

private:
    Fault entered_graphics_mode(const EgaCard& card) override;
    void leaving_graphics_mode(const EgaCard& card) override;
    void waiting_for_key(const EgaCard& card) override;
    void file_opened(const char* name, const OpenResult& opened) override;

    FrontEnd& front_end_;
};

}  // namespace quillmar
