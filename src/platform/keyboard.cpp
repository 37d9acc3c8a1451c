/*
 * Chooses each key's source by the script position and the video mode.
 */
#include "platform/keyboard.h"

#include "platform/console_key.h"

namespace quillmar {

KeyCode Keyboard::wait_key() {
    const bool picture_mode = bios_.current_mode() == graphics_mode_10h;
    if (picture_mode) waits_.waiting_for_key(card_);
    if (next_scripted_ < script_.size()) return script_[next_scripted_++];
    if (picture_mode) return front_end_.wait_key(card_);
    wait_console_key(console_fd_);
    // The wait returns no key, so whatever was typed counts as Esc.
    return keys::esc;
}

}  // namespace quillmar
