// What the BIOS keyboard service would return for the keys typed into the
// SDL window. Keys that type no text come from key presses, by where the key
// is on the keyboard; printable characters come from text input, so that the
// person's layout and Shift decide the character.
#pragma once

#include <SDL.h>

#include <deque>
#include <optional>

#include "platform/key_code.h"

namespace quillmar {

// The BIOS pair for a key press that types no text, or nothing when the key
// types text (that comes as text input) or has no BIOS key here.
std::optional<KeyCode> key_for_key_press(const SDL_Keysym& key);

// Appends the BIOS pairs of the printable ASCII characters in a text input's
// UTF-8 text; other characters have no key on a US keyboard and are dropped.
void append_keys_for_text(const char* text, std::deque<KeyCode>& keys);

}  // namespace quillmar
