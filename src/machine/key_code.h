// A keystroke as the PC BIOS keyboard service returns it: the character code
// and the keyboard's scan code. Extended keys (arrows, function keys) have
// character 0.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace quillmar {

struct KeyCode {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    friend constexpr bool operator==(KeyCode, KeyCode) = default;
};

namespace keys {
inline constexpr KeyCode esc{0x1B, 0x01};
inline constexpr KeyCode enter{0x0D, 0x1C};
inline constexpr KeyCode space{0x20, 0x39};
inline constexpr KeyCode tab{0x09, 0x0F};
inline constexpr KeyCode backspace{0x08, 0x0E};
inline constexpr KeyCode up{0x00, 0x48};
inline constexpr KeyCode down{0x00, 0x50};
inline constexpr KeyCode left{0x00, 0x4B};
inline constexpr KeyCode right{0x00, 0x4D};
inline constexpr KeyCode home{0x00, 0x47};
inline constexpr KeyCode end{0x00, 0x4F};
inline constexpr KeyCode page_up{0x00, 0x49};
inline constexpr KeyCode page_down{0x00, 0x51};
inline constexpr KeyCode insert{0x00, 0x52};
inline constexpr KeyCode del{0x00, 0x53};
// With Ctrl; Ctrl+Up and Ctrl+Down are the enhanced keyboard's pairs.
inline constexpr KeyCode ctrl_up{0x00, 0x8D};
inline constexpr KeyCode ctrl_down{0x00, 0x91};
inline constexpr KeyCode ctrl_left{0x00, 0x73};
inline constexpr KeyCode ctrl_right{0x00, 0x74};
inline constexpr KeyCode ctrl_home{0x00, 0x77};
inline constexpr KeyCode ctrl_end{0x00, 0x75};
inline constexpr KeyCode ctrl_page_up{0x00, 0x84};
inline constexpr KeyCode ctrl_page_down{0x00, 0x76};
// F1 to F10 are 0 with scan codes 3Bh to 44h.
constexpr KeyCode function_key(int n) { return {0x00, static_cast<std::uint8_t>(0x3A + n)}; }
}  // namespace keys

// The BIOS pair for a printable ASCII character (20h to 7Eh) on a US
// keyboard: its own code and the scan code of the key that types it. Here in
// the header, so that the window module has it without a copy of its own.
constexpr KeyCode key_for_character(char character) {
    // The keys of a US keyboard, row by row from the scan code of the first
    // key in the row, unshifted and shifted.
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
    const auto code = static_cast<std::uint8_t>(character);
    if (character == ' ') return keys::space;
    for (const KeyRow& row : key_rows) {
        for (std::string_view typed : {row.plain, row.shifted}) {
            const auto at = typed.find(character);
            if (at != std::string_view::npos) return {code, static_cast<std::uint8_t>(row.first_scan + at)};
        }
    }
    return {code, 0};
}

}  // namespace quillmar
