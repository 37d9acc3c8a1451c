// What the BIOS keyboard service (INT 16h, function 00h) would return for the
// keys typed into the SDL window, and the keys the desktop keeps for the
// window itself. A printable character typed without Ctrl, Alt or the Super
// key comes from text input, so that the person's layout and Shift decide
// the character; every other key press is decided by where the key is on the
// keyboard and the modifiers held, and any text it brings as well is dropped.
#pragma once

#include <SDL.h>

#include <deque>

#include "machine/key_code.h"

namespace quillmar {

enum class KeyPressKind {
    nothing,             // function 00h returns nothing for it
    bios_key,            // function 00h returns `key`
    text,                // its character comes as text input
    toggle_fullscreen,   // Alt+Enter or F11: the window's, never the program's
    screenshot,          // Ctrl+F5: the window's too
};

struct KeyPress {
    KeyPressKind kind = KeyPressKind::nothing;
    KeyCode key{};
    friend constexpr bool operator==(KeyPress, KeyPress) = default;
};

KeyPress classify_key_press(const SDL_Keysym& key);

// Appends the BIOS pairs of the printable ASCII characters in a text input's
// UTF-8 text; other characters have no key on a US keyboard and are dropped.
void append_keys_for_text(const char* text, std::deque<KeyCode>& keys);

}  // namespace quillmar
