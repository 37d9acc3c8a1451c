// The BIOS keyboard service's queue: the keys of the key script first, then
// the person's. In mode 10h the person types into the front end (a window,
// or nobody when headless); before that, on the usage path, into the
// terminal.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/bios_video.h"
#include "platform/front_end.h"
#include "platform/key_code.h"
#include "platform/screenshot.h"

namespace quillmar {

// Waits for one keystroke on the terminal: raw and without echo when the
// input is a terminal, restored afterwards (also when a signal ends the
// wait); otherwise one byte of the input, or its end.
void wait_console_key(int input_fd);

class Keyboard {
public:
    Keyboard(const EgaCard& card, const BiosVideo& bios, FrontEnd& front_end,
             std::vector<KeyCode> script, Screenshots& screenshots, int console_fd)
        : card_(card), bios_(bios), front_end_(front_end), script_(std::move(script)),
          screenshots_(screenshots), console_fd_(console_fd) {}

    KeyCode wait_key();

private:
    const EgaCard& card_;
    const BiosVideo& bios_;
    FrontEnd& front_end_;
    std::vector<KeyCode> script_;
    std::size_t next_scripted_ = 0;
    Screenshots& screenshots_;
    int console_fd_;
};

}  // namespace quillmar
