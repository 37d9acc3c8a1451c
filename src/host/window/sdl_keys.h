// The keys typed into the SDL window, as the BIOS keyboard service would
// return them (machine/key_press.h). Every key press but a printable
// character's is decided by where the key is on the keyboard and the
// modifiers held, and any text it brings as well is dropped.
#pragma once

#include <SDL.h>

#include <deque>

#include "machine/key_code.h"
#include "front_ends/key_press.h"

namespace quillmar {

// SDL's scancodes are the keys' USB HID usages.
static_assert(SDL_SCANCODE_A == usage::a && SDL_SCANCODE_KP_PERIOD == usage::keypad_period &&
              SDL_SCANCODE_NONUSBACKSLASH == usage::non_us_backslash && SDL_SCANCODE_F11 == usage::f11);

KeyPress classify_key_press(const SDL_Keysym& key);

// Ctrl+Q and Ctrl+W, the desktop's keys for leaving a program and closing
// its window: the window's, as its close button is, never the program's.
// The letter is the one the person's layout puts on the key, or for a
// layout whose letters are not Latin the US key at that place; Shift may be
// held, Alt and the Super key may not.
bool asks_to_close(const SDL_Keysym& key);

// Appends the BIOS pairs of the printable ASCII characters in a text input's
// UTF-8 text; other characters have no key on a US keyboard and are dropped.
void append_keys_for_text(const char* text, std::deque<KeyCode>& keys);

}  // namespace quillmar
