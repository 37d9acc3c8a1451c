/*
 * Turns SDL's key events into the PhysicalKey that the shared key rules take, so that classifying
 * a press and recognising a closing key start from the same reading.
 */
#include "host/window/sdl_keys.h"

namespace quillmar {

namespace {

PhysicalKey physical_key(const SDL_Keysym& key) {
    PhysicalKey pressed;
    pressed.usage = static_cast<int>(key.scancode);
    // Printable ASCII above space only: 'q' (0x71) is kept, a Cyrillic letter's larger code is
    // not.
    if (key.sym > 0x20 && key.sym < 0x7F) pressed.layout_character = static_cast<char>(key.sym);
    pressed.shift = (key.mod & KMOD_SHIFT) != 0;
    pressed.control = (key.mod & KMOD_CTRL) != 0;
    pressed.alternate = (key.mod & KMOD_ALT) != 0;
    pressed.super = (key.mod & KMOD_GUI) != 0;
    pressed.num_lock = (key.mod & KMOD_NUM) != 0;
    return pressed;
}

}  // namespace

KeyPress classify_key_press(const SDL_Keysym& key) { return classify_key_press(physical_key(key)); }

bool asks_to_close(const SDL_Keysym& key) {
    const PhysicalKey pressed = physical_key(key);
    if (!pressed.control || pressed.alternate || pressed.super) return false;
    if (!key_press_detail::in_main_block(pressed.usage)) return false;
    // Looked up without Shift, so Ctrl+Shift+Q still compares as 'q'.
    const char letter = key_press_detail::unshifted_character(pressed);
    return letter == 'q' || letter == 'w';
}

void append_keys_for_text(const char* text, std::deque<KeyCode>& keys) {
    keys_for_text(text, [&keys](KeyCode key) { keys.push_back(key); });
}

}  // namespace quillmar
