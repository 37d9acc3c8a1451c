// The emulated PC the program runs on: the EGA card with the BIOS video
// service, the keyboard, and DOS with its command tail and files, wired to a
// front end, a console and the host's files.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "machine/bios_video.h"
#include "machine/console.h"
#include "machine/dos_services.h"
#include "machine/ega_card.h"
#include "machine/file_layer.h"
#include "machine/front_end.h"
#include "machine/key_code.h"
#include "machine/keyboard.h"
#include "machine/scripted_input.h"
#include "machine/screen_frame.h"

namespace quillmar {

struct PcSettings {
    std::vector<std::string> arguments;   // after the program's name
    ScriptedInput keys;                   // typed (and clicked) before the person
};

// The PC sees the mode changes, the waits for a key and the files DOS opens,
// and hands them on to the front end, with the screen scanned out once per
// wait for a front end that looks at it.
class Pc final : private ModeObserver, private ScreenAtKeyWait, private DosObserver {
public:
    Pc(const PcSettings& settings, FileLayer& files, FrontEnd& front_end, Console& console,
       std::FILE* standard_output = stdout, std::FILE* standard_error = stderr);

    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    EgaCard card;
    BiosVideo bios_video{card};
    Keyboard keyboard;
    DosServices dos;

private:
    Fault entered_graphics_mode(const EgaCard& card) override;
    void leaving_graphics_mode(const EgaCard& card) override;
    bool show_for_scripted_key() override;
    InputEvent wait_typed_input() override;
    void file_opened(const char* name, const OpenResult& opened) override;
    void status_changed(const ProgramStatus& status) override;
    bool tell_person(const char* text) override;
    bool copy_text(const char* text) override;
    bool paste_text(char* text, std::size_t capacity) override;
    PersonAnswer offer_reload(const char* text) override;
    void help_requested() override;
    void error_reported(const char* line) override;

    // The screen as the monitor gets it now, scanned out for a front end that
    // looks at frames; for one that does not, the frame is never filled.
    const ScreenFrame& current_frame();

    FrontEnd& front_end_;
    // 672 KB, made at the first wait, its pixels written by the scan-out only.
    std::unique_ptr<ScreenFrame> frame_;
};

}  // namespace quillmar
