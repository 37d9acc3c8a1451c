// The page as the PC's front end: each frame is painted on the page's canvas
// at the wait for a key, and the wait gives the browser its thread back
// until the person types a key or clicks (page_wait_input waits through
// Asyncify), so the page stays alive while the program waits in its loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/file_layer.h"
#include "machine/front_end.h"
#include "machine/program_status.h"
#include "machine/screen_size.h"

namespace quillmar {

class BrowserFrontEnd final : public FrontEnd {
public:
    bool shows_frames() const override { return true; }
    Fault entered_graphics_mode() override;
    void leaving_graphics_mode(const ScreenFrame& last) override;
    KeyCode wait_key(const ScreenFrame& frame) override;
    InputEvent wait_input(const ScreenFrame& frame) override;
    void show(const ScreenFrame& frame) override;
    void file_opened(const char* name, const OpenResult& opened) override;
    void status_changed(const ProgramStatus& status) override;
    bool tell_person(const char* text) override;
    void show_help() override;
    void error_reported(const char* line) override;
    bool copy_text(const char* text) override;
    bool paste_text(char* text, std::size_t capacity) override;

private:
    void paint(const ScreenFrame& frame);
    void retitle();

    std::vector<std::uint8_t> rgba_ = std::vector<std::uint8_t>(screen_width * screen_height * 4);
    std::uint64_t painted_serial_ = 0;
    bool painted_ = false;
    std::string file_name_;
    WriteAccess access_ = WriteAccess::granted;
    ProgramStatus status_;
};

}  // namespace quillmar
