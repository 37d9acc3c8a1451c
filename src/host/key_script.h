// QUILLMAR_KEYS: keys typed before the person's. Tokens are split by blanks:
// a key name (Up Down Left Right Space Enter Esc Tab Backspace Home End PgUp
// PgDn Ins Del F1..F10, any case), Ctrl+ and a letter (Ctrl+Z), a single
// printable character, or Click@X,Y, a click of the left button on pixel
// (X, Y) of the 640x350 screen; each optionally followed by *N to repeat it
// N times, N at most max_key_repeat. A repeated key stays one run of keys,
// however long.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/input_event.h"
#include "machine/key_code.h"
#include "machine/scripted_input.h"

namespace quillmar {

// A repeat larger than this is surely a typing error.
inline constexpr std::uint32_t max_key_repeat = 100000;

struct KeyScript {
    ScriptedInput keys;
    std::string bad_token;          // the first token that is not a key; empty if all are
    bool too_many_repeats = false;  // the bad token is a key, repeated more than max_key_repeat times
    bool ok() const { return bad_token.empty(); }
};

KeyScript parse_key_script(std::string_view text);

}  // namespace quillmar
