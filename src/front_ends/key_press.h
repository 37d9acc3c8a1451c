// What the BIOS keyboard service (INT 16h, function 00h) returns for a key
// pressed on the keyboard, told by where the key is (its USB HID usage, the
// numbering both SDL's scancodes and the browser's key codes come down to),
// the character it types unshifted in the person's layout, and the modifiers
// held; and the keys a front end keeps for itself. A printable character
// typed without Ctrl, Alt or the Super key is the front end's text input, so
// that the person's layout and Shift decide the character. All of it is in
// this header, so that each front end has it without a copy of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/key_code.h"

namespace quillmar {

enum class KeyPressKind {
    nothing,             // function 00h returns nothing for it
    bios_key,            // function 00h returns `key`
    text,                // its character comes as text input
    toggle_fullscreen,   // Alt+Enter or F11: the front end's, never the program's
    screenshot,          // Ctrl+F5: the front end's too
};

struct KeyPress {
    KeyPressKind kind = KeyPressKind::nothing;
    KeyCode key{};
    friend constexpr bool operator==(KeyPress, KeyPress) = default;
};

// The keys by their USB HID usage on the keyboard page.
namespace usage {
inline constexpr int a = 0x04;
inline constexpr int z = 0x1D;
inline constexpr int digit_1 = 0x1E;
inline constexpr int digit_9 = 0x26;
inline constexpr int digit_0 = 0x27;
inline constexpr int enter = 0x28;
inline constexpr int escape = 0x29;
inline constexpr int backspace = 0x2A;
inline constexpr int tab = 0x2B;
inline constexpr int space = 0x2C;
inline constexpr int slash = 0x38;
inline constexpr int f1 = 0x3A;
inline constexpr int f5 = 0x3E;
inline constexpr int f10 = 0x43;
inline constexpr int f11 = 0x44;
inline constexpr int insert = 0x49;
inline constexpr int home = 0x4A;
inline constexpr int page_up = 0x4B;
inline constexpr int del = 0x4C;
inline constexpr int end = 0x4D;
inline constexpr int page_down = 0x4E;
inline constexpr int right = 0x4F;
inline constexpr int left = 0x50;
inline constexpr int down = 0x51;
inline constexpr int up = 0x52;
inline constexpr int keypad_divide = 0x54;
inline constexpr int keypad_multiply = 0x55;
inline constexpr int keypad_minus = 0x56;
inline constexpr int keypad_plus = 0x57;
inline constexpr int keypad_enter = 0x58;
inline constexpr int keypad_1 = 0x59;
inline constexpr int keypad_2 = 0x5A;
inline constexpr int keypad_3 = 0x5B;
inline constexpr int keypad_4 = 0x5C;
inline constexpr int keypad_5 = 0x5D;
inline constexpr int keypad_6 = 0x5E;
inline constexpr int keypad_7 = 0x5F;
inline constexpr int keypad_8 = 0x60;
inline constexpr int keypad_9 = 0x61;
inline constexpr int keypad_0 = 0x62;
inline constexpr int keypad_period = 0x63;
inline constexpr int non_us_backslash = 0x64;
}  // namespace usage

struct PhysicalKey {
    int usage = 0;
    // What the key types unshifted in the person's layout, when that is a
    // printable ASCII character; else 0.
    char layout_character = 0;
    bool shift = false;
    bool control = false;
    bool alternate = false;
    bool super = false;
    bool num_lock = false;
};

namespace key_press_detail {

constexpr KeyCode no_key{0x00, 0x00};

constexpr KeyCode extended(std::uint8_t scan) { return {0x00, scan}; }

// A key's pairs in function 00h's tables: alone, with Shift, with Ctrl and
// with Alt; no_key where the function returns nothing. Ctrl+Up and
// Ctrl+Down give the enhanced keyboard's pairs, which function 00h of the
// BIOSes of that keyboard's time passes on too, for the scrolling. The
// grey cursor keys give the same pairs with Shift as without: the keyboard
// sends them as if Shift were up.
struct KeyPairs {
    int usage;
    KeyCode plain;
    KeyCode shifted;
    KeyCode control;
    KeyCode alternate;
};

constexpr KeyPairs named_keys[] = {
    {usage::escape, keys::esc, keys::esc, keys::esc, no_key},
    {usage::backspace, keys::backspace, keys::backspace, {0x7F, 0x0E}, no_key},
    {usage::tab, keys::tab, extended(0x0F), no_key, no_key},
    {usage::enter, keys::enter, keys::enter, {0x0A, 0x1C}, no_key},
    {usage::keypad_enter, keys::enter, keys::enter, {0x0A, 0x1C}, no_key},
    {usage::space, keys::space, keys::space, keys::space, keys::space},
    {usage::up, keys::up, keys::up, keys::ctrl_up, no_key},
    {usage::down, keys::down, keys::down, keys::ctrl_down, no_key},
    {usage::left, keys::left, keys::left, extended(0x73), no_key},
    {usage::right, keys::right, keys::right, extended(0x74), no_key},
    {usage::home, keys::home, keys::home, extended(0x77), no_key},
    {usage::end, keys::end, keys::end, extended(0x75), no_key},
    {usage::page_up, keys::page_up, keys::page_up, extended(0x84), no_key},
    {usage::page_down, keys::page_down, keys::page_down, extended(0x76), no_key},
    {usage::insert, keys::insert, keys::insert, no_key, no_key},
    {usage::del, keys::del, keys::del, no_key, no_key},
    {usage::keypad_divide, {0x2F, 0x35}, {0x2F, 0x35}, no_key, no_key},
    {usage::keypad_multiply, {0x2A, 0x37}, {0x2A, 0x37}, no_key, no_key},
    {usage::keypad_minus, {0x2D, 0x4A}, {0x2D, 0x4A}, no_key, no_key},
    {usage::keypad_plus, {0x2B, 0x4E}, {0x2B, 0x4E}, no_key, no_key},
};

// The keypad's digit keys: with Num Lock off the cursor block, with it on
// (or with Shift, which inverts Num Lock) digits and the point; with Ctrl the
// cursor block's Ctrl pairs. Alt with a digit would start typing a character
// by its code, which is not modelled.
struct KeypadKey {
    int usage;
    KeyCode cursor;
    KeyCode control;
    KeyCode digit;
};

constexpr KeypadKey keypad_keys[] = {
    {usage::keypad_7, keys::home, extended(0x77), {'7', 0x47}},
    {usage::keypad_8, keys::up, keys::ctrl_up, {'8', 0x48}},
    {usage::keypad_9, keys::page_up, extended(0x84), {'9', 0x49}},
    {usage::keypad_4, keys::left, extended(0x73), {'4', 0x4B}},
    {usage::keypad_5, no_key, no_key, {'5', 0x4C}},
    {usage::keypad_6, keys::right, extended(0x74), {'6', 0x4D}},
    {usage::keypad_1, keys::end, extended(0x75), {'1', 0x4F}},
    {usage::keypad_2, keys::down, keys::ctrl_down, {'2', 0x50}},
    {usage::keypad_3, keys::page_down, extended(0x76), {'3', 0x51}},
    {usage::keypad_0, keys::insert, no_key, {'0', 0x52}},
    {usage::keypad_period, keys::del, no_key, {'.', 0x53}},
};

// The main block's Ctrl and Alt pairs other than the letters'.
struct CharacterPair {
    char character;
    KeyCode key;
};

constexpr CharacterPair control_pairs[] = {
    {'2', {0x00, 0x03}}, {'6', {0x1E, 0x07}}, {'-', {0x1F, 0x0C}},
    {'[', {0x1B, 0x1A}}, {']', {0x1D, 0x1B}}, {'\\', {0x1C, 0x2B}},
};

constexpr CharacterPair alternate_pairs[] = {
    {'1', extended(0x78)}, {'2', extended(0x79)}, {'3', extended(0x7A)}, {'4', extended(0x7B)},
    {'5', extended(0x7C)}, {'6', extended(0x7D)}, {'7', extended(0x7E)}, {'8', extended(0x7F)},
    {'9', extended(0x80)}, {'0', extended(0x81)}, {'-', extended(0x82)}, {'=', extended(0x83)},
};

constexpr KeyPress bios_key_or_nothing(KeyCode key) {
    if (key == no_key) return {};
    return {KeyPressKind::bios_key, key};
}

template <std::size_t count>
constexpr KeyPress pair_for_character(const CharacterPair (&pairs)[count], char character) {
    for (const CharacterPair& pair : pairs) {
        if (pair.character == character) return {KeyPressKind::bios_key, pair.key};
    }
    return {};
}

constexpr bool in_main_block(int key_usage) {
    return (key_usage >= usage::a && key_usage <= usage::slash) || key_usage == usage::non_us_backslash;
}

// The character a main-block key types unshifted in the person's layout, or
// for a layout whose letters are not Latin the US key at the same place; 0
// for none.
constexpr char unshifted_character(const PhysicalKey& key) {
    if (key.layout_character > 0x20 && key.layout_character < 0x7F) return key.layout_character;
    if (key.usage >= usage::a && key.usage <= usage::z) {
        return static_cast<char>('a' + (key.usage - usage::a));
    }
    if (key.usage >= usage::digit_1 && key.usage <= usage::digit_9) {
        return static_cast<char>('1' + (key.usage - usage::digit_1));
    }
    if (key.usage == usage::digit_0) return '0';
    return 0;
}

// Ctrl and Alt with a main-block key: a letter gives its control character
// or 00h, with the letter's scan code; a few other keys have pairs too.
constexpr KeyPress main_block_press(const PhysicalKey& key, bool alternate) {
    const char character = unshifted_character(key);
    if (character >= 'a' && character <= 'z') {
        const std::uint8_t scan = key_for_character(character).scan;
        if (alternate) return {KeyPressKind::bios_key, extended(scan)};
        return {KeyPressKind::bios_key, {static_cast<std::uint8_t>(character - 'a' + 1), scan}};
    }
    return alternate ? pair_for_character(alternate_pairs, character)
                     : pair_for_character(control_pairs, character);
}


}  // namespace key_press_detail

constexpr KeyPress classify_key_press(const PhysicalKey& key) {
    using namespace key_press_detail;
    // The Super key and whatever is typed with it belong to the desktop.
    if (key.super) return {};
    const bool alternate = key.alternate;
    const bool control = key.control;
    const bool shifted = key.shift;

    if (key.usage == usage::f11) return {KeyPressKind::toggle_fullscreen, {}};
    if (alternate && (key.usage == usage::enter || key.usage == usage::keypad_enter)) {
        return {KeyPressKind::toggle_fullscreen, {}};
    }
    // Shift changes nothing of Ctrl's pairs, so Ctrl+Shift+F5 would have
    // been Ctrl+F5 too; with Alt the BIOS gives Alt's pair instead.
    if (control && !alternate && key.usage == usage::f5) return {KeyPressKind::screenshot, {}};

    // The BIOS looks at Alt first, then Ctrl, then Shift.
    for (const KeyPairs& named : named_keys) {
        if (named.usage != key.usage) continue;
        if (alternate) return bios_key_or_nothing(named.alternate);
        if (control) return bios_key_or_nothing(named.control);
        return bios_key_or_nothing(shifted ? named.shifted : named.plain);
    }
    if (key.usage >= usage::f1 && key.usage <= usage::f10) {
        const auto n = static_cast<std::uint8_t>(key.usage - usage::f1);
        if (alternate) return {KeyPressKind::bios_key, extended(0x68 + n)};
        if (control) return {KeyPressKind::bios_key, extended(0x5E + n)};
        if (shifted) return {KeyPressKind::bios_key, extended(0x54 + n)};
        return {KeyPressKind::bios_key, keys::function_key(1 + n)};
    }
    for (const KeypadKey& keypad : keypad_keys) {
        if (keypad.usage != key.usage) continue;
        if (alternate) return {};
        if (control) return bios_key_or_nothing(keypad.control);
        const bool num_lock = key.num_lock;
        return bios_key_or_nothing(num_lock != shifted ? keypad.digit : keypad.cursor);
    }
    if (in_main_block(key.usage)) {
        if (alternate || control) return main_block_press(key, alternate);
        return {KeyPressKind::text, {}};
    }
    return {};
}

// The BIOS pairs of the printable ASCII characters in a text input's UTF-8
// text, one at a time to `take`; other characters have no key on a US
// keyboard and are dropped.
template <typename Take>
void keys_for_text(const char* text, Take take) {
    for (const char* at = text; *at != '\0'; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte >= 0x20 && byte <= 0x7E) take(key_for_character(*at));
    }
}

}  // namespace quillmar
