/*
 * Repacks SDL's key presses and text for the machine's key functions, which do the deciding.
 */
#include "host/window/sdl_keys.h"

namespace quillmar {

KeyPress classify_key_press(const SDL_Keysym& key) {
    PhysicalKey pressed;
    pressed.usage = static_cast<int>(key.scancode);
    // The sym ignores Shift, so Shift+A gives 'a' here; arrows and function keys have syms far
    // above 0x7F and set nothing.
    if (key.sym > 0x20 && key.sym < 0x7F) pressed.layout_character = static_cast<char>(key.sym);
    pressed.shift = (key.mod & KMOD_SHIFT) != 0;
    pressed.control = (key.mod & KMOD_CTRL) != 0;
    pressed.alternate = (key.mod & KMOD_ALT) != 0;
    pressed.super = (key.mod & KMOD_GUI) != 0;
    pressed.num_lock = (key.mod & KMOD_NUM) != 0;
    return classify_key_press(pressed);
}

void append_keys_for_text(const char* text, std::deque<KeyCode>& keys) {
    // Added behind keys still waiting, so typing order holds.
    keys_for_text(text, [&keys](KeyCode key) { keys.push_back(key); });
}

}  // namespace quillmar
