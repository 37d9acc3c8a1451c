#include "machine/keyboard.h"

#include "host/console_key.h"

namespace quillmar {

KeyCode Keyboard::wait_key() {
    const bool picture_mode = bios_.current_mode() == graphics_mode_10h;
    if (picture_mode) waits_.waiting_for_key(card_);
    if (next_scripted_ < script_.size()) {
        // A script types into the screen as a person would: a picture that
        // cannot be shown takes no key, so that nothing is saved into it.
        if (picture_mode) {
            front_end_.show(card_);
            if (front_end_.screen_fault()) return keys::esc;
        }
        return script_[next_scripted_++];
    }
    if (picture_mode) return front_end_.wait_key(card_);
    wait_console_key(console_fd_);
    return keys::esc;
}

}  // namespace quillmar
