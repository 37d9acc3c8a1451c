// Screenshots of the emulated screen as PNG files, 640x350, one pixel per
// EGA pixel. A name holding %d makes one numbered picture at every wait for a
// key in mode 10h, counted from 0; any other name one picture as the mode 10h
// screen is left.
#pragma once

#include <string>

#include "platform/ega_card.h"
#include "platform/fault.h"
#include "platform/screen_frame.h"

namespace quillmar {

Fault write_png(const char* path, const ScreenFrame& frame);

class Screenshots {
public:
    explicit Screenshots(std::string pattern) : pattern_(std::move(pattern)) {}

    bool enabled() const { return !pattern_.empty(); }
    bool numbered() const { return pattern_.find("%d") != std::string::npos; }

    // The program waits for a key in mode 10h.
    void waiting_for_key(const EgaCard& card);
    // The mode 10h screen is about to be left.
    void leaving_graphics_mode(const EgaCard& card);

    // The first screenshot that could not be written, if any.
    const Fault& fault() const { return fault_; }
    const std::string& failed_path() const { return failed_path_; }

private:
    void take(const EgaCard& card, const std::string& path);

    std::string pattern_;
    int next_number_ = 0;
    Fault fault_;
    std::string failed_path_;
};

}  // namespace quillmar
