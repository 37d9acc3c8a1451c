#include "machine/key_code.h"

#include <string_view>

namespace quillmar {

namespace {

// The keys of a US keyboard, row by row from the scan code of the first key
// in the row, unshifted and shifted.
struct KeyRow {
    std::uint8_t first_scan;
    std::string_view plain;
    std::string_view shifted;
};

constexpr KeyRow key_rows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

}  // namespace

KeyCode key_for_character(char character) {
    const auto code = static_cast<std::uint8_t>(character);
    if (character == ' ') return keys::space;
    for (const KeyRow& row : key_rows) {
        for (std::string_view keys : {row.plain, row.shifted}) {
            const auto at = keys.find(character);
            if (at != std::string_view::npos) {
                return {code, static_cast<std::uint8_t>(row.first_scan + at)};
            }
        }
    }
    return {code, 0};
}

}  // namespace quillmar
