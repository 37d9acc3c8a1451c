// The BIOS keyboard service's queue: the keys of the key script first, then
// the person's. In mode 10h the person types into the front end (a window,
// or nobody when headless); before that, on the usage path, into the
// terminal.
#pragma once

#include <cstddef>
#include <vector>

#include "machine/bios_video.h"
#include "machine/front_end.h"
#include "machine/key_code.h"

namespace quillmar {

// Told of every wait for a key in mode 10h, for a scripted key as for a typed one.
class KeyWaitObserver {
public:
    virtual void waiting_for_key(const EgaCard& card) = 0;

protected:
    ~KeyWaitObserver() = default;
};

class Keyboard {
public:
    Keyboard(const EgaCard& card, const BiosVideo& bios, FrontEnd& front_end,
             std::vector<KeyCode> script, KeyWaitObserver& waits, int console_fd)
        : card_(card), bios_(bios), front_end_(front_end), script_(std::move(script)), waits_(waits),
          console_fd_(console_fd) {}

    KeyCode wait_key();

private:
    const EgaCard& card_;
    const BiosVideo& bios_;
    FrontEnd& front_end_;
    std::vector<KeyCode> script_;
    std::size_t next_scripted_ = 0;
    KeyWaitObserver& waits_;
    int console_fd_;
};

}  // namespace quillmar
