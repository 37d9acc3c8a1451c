// QUILLMAR_KEYS: keys typed before the person's. Tokens are split by blanks:
// a key name (Up Down Left Right Space Enter Esc Tab Backspace Home End PgUp
// PgDn Ins Del F1..F10, any case), Ctrl+ and a letter (Ctrl+Z), or a single
// printable character, optionally followed by *N to repeat it N times.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine/key_code.h"

namespace quillmar {

struct KeyScript {
    std::vector<KeyCode> keys;
    std::string bad_token;   // the first token that is not a key; empty if all are
    bool ok() const { return bad_token.empty(); }
};

KeyScript parse_key_script(std::string_view text);

}  // namespace quillmar
