// QUILLMAR_KEYS: keys typed before the person's. Tokens are split by blanks:
// a key name (Up Down Left Right Space Enter Esc Tab Backspace Home End PgUp
// PgDn Ins Del F1..F10, any case), Ctrl+ and a letter (Ctrl+Z) or with Up
// Down Left Right Home End PgUp PgDn, a single printable character,
// Click@X,Y, a click of the left button on pixel (X, Y) of the 640x350
// screen, or Wheel@X,Y,+N and Wheel@X,Y,-N, N notches of the wheel turned
// over it away from the person or towards them (Shift+Wheel@ for the wheel
// with Shift held); each optionally followed by *N to repeat it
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
// And so is a turn of the wheel of more notches than this.
inline constexpr int max_wheel_notches = 1000;

struct KeyScript {
    ScriptedInput keys;
    std::string bad_token;          // the first token that is not a key; empty if all are
    bool too_many_repeats = false;  // the bad token is a key, repeated more than max_key_repeat times
    bool ok() const { return bad_token.empty(); }
};

KeyScript parse_key_script(std::string_view text);

}  // namespace quillmar
