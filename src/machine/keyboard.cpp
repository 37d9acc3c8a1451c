#include "machine/keyboard.h"

namespace quillmar {

InputEvent Keyboard::wait_input() {
    const bool picture_mode = bios_.current_mode() == graphics_mode_10h;
    if (!script_.exhausted()) {
        // A script types into the screen as a person would: a picture that
        // cannot be shown takes no key, so that nothing is saved into it.
        if (picture_mode && !screen_.show_for_scripted_key()) return keys::esc;
        return script_.take();
    }
    if (picture_mode) return screen_.wait_typed_input();
    console_.wait_keystroke();
    return keys::esc;
}

KeyCode Keyboard::wait_key() {
    for (;;) {
        const InputEvent event = wait_input();
        if (event.is_key()) return event.key;
    }
}

}  // namespace quillmar
