#include "host/window/sdl_keys.h"

#include <cstddef>
#include <cstdint>

namespace quillmar {

namespace {

constexpr KeyCode no_key{0x00, 0x00};

constexpr KeyCode extended(std::uint8_t scan) { return {0x00, scan}; }

// A key's pairs in function 00h's tables: alone, with Shift, with Ctrl and
// with Alt; no_key where the function returns nothing (the enhanced
// keyboard's new pairs, such as Ctrl+Up, come only from function 10h). The
// grey cursor keys give the same pairs with Shift as without: the keyboard
// sends them as if Shift were up.
struct KeyPairs {
    SDL_Scancode scancode;
    KeyCode plain;
    KeyCode shifted;
    KeyCode control;
    KeyCode alternate;
};

constexpr KeyPairs named_keys[] = {
    {SDL_SCANCODE_ESCAPE, keys::esc, keys::esc, keys::esc, no_key},
    {SDL_SCANCODE_BACKSPACE, keys::backspace, keys::backspace, {0x7F, 0x0E}, no_key},
    {SDL_SCANCODE_TAB, keys::tab, extended(0x0F), no_key, no_key},
    {SDL_SCANCODE_RETURN, keys::enter, keys::enter, {0x0A, 0x1C}, no_key},
    {SDL_SCANCODE_KP_ENTER, keys::enter, keys::enter, {0x0A, 0x1C}, no_key},
    {SDL_SCANCODE_SPACE, keys::space, keys::space, keys::space, keys::space},
    {SDL_SCANCODE_UP, keys::up, keys::up, no_key, no_key},
    {SDL_SCANCODE_DOWN, keys::down, keys::down, no_key, no_key},
    {SDL_SCANCODE_LEFT, keys::left, keys::left, extended(0x73), no_key},
    {SDL_SCANCODE_RIGHT, keys::right, keys::right, extended(0x74), no_key},
    {SDL_SCANCODE_HOME, keys::home, keys::home, extended(0x77), no_key},
    {SDL_SCANCODE_END, keys::end, keys::end, extended(0x75), no_key},
    {SDL_SCANCODE_PAGEUP, keys::page_up, keys::page_up, extended(0x84), no_key},
    {SDL_SCANCODE_PAGEDOWN, keys::page_down, keys::page_down, extended(0x76), no_key},
    {SDL_SCANCODE_INSERT, keys::insert, keys::insert, no_key, no_key},
    {SDL_SCANCODE_DELETE, keys::del, keys::del, no_key, no_key},
    {SDL_SCANCODE_KP_DIVIDE, {0x2F, 0x35}, {0x2F, 0x35}, no_key, no_key},
    {SDL_SCANCODE_KP_MULTIPLY, {0x2A, 0x37}, {0x2A, 0x37}, no_key, no_key},
    {SDL_SCANCODE_KP_MINUS, {0x2D, 0x4A}, {0x2D, 0x4A}, no_key, no_key},
    {SDL_SCANCODE_KP_PLUS, {0x2B, 0x4E}, {0x2B, 0x4E}, no_key, no_key},
};

// The keypad's digit keys: with Num Lock off the cursor block, with it on
// (or with Shift, which inverts Num Lock) digits and the point; with Ctrl the
// cursor block's Ctrl pairs. Alt with a digit would start typing a character
// by its code, which is not modelled.
struct KeypadKey {
    SDL_Scancode scancode;
    KeyCode cursor;
    KeyCode control;
    KeyCode digit;
};

constexpr KeypadKey keypad_keys[] = {
    {SDL_SCANCODE_KP_7, keys::home, extended(0x77), {'7', 0x47}},
    {SDL_SCANCODE_KP_8, keys::up, no_key, {'8', 0x48}},
    {SDL_SCANCODE_KP_9, keys::page_up, extended(0x84), {'9', 0x49}},
    {SDL_SCANCODE_KP_4, keys::left, extended(0x73), {'4', 0x4B}},
    {SDL_SCANCODE_KP_5, no_key, no_key, {'5', 0x4C}},
    {SDL_SCANCODE_KP_6, keys::right, extended(0x74), {'6', 0x4D}},
    {SDL_SCANCODE_KP_1, keys::end, extended(0x75), {'1', 0x4F}},
    {SDL_SCANCODE_KP_2, keys::down, no_key, {'2', 0x50}},
    {SDL_SCANCODE_KP_3, keys::page_down, extended(0x76), {'3', 0x51}},
    {SDL_SCANCODE_KP_0, keys::insert, no_key, {'0', 0x52}},
    {SDL_SCANCODE_KP_PERIOD, keys::del, no_key, {'.', 0x53}},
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

KeyPress bios_key_or_nothing(KeyCode key) {
    if (key == no_key) return {};
    return {KeyPressKind::bios_key, key};
}

template <std::size_t count>
KeyPress pair_for_character(const CharacterPair (&pairs)[count], char character) {
    for (const CharacterPair& pair : pairs) {
        if (pair.character == character) return {KeyPressKind::bios_key, pair.key};
    }
    return {};
}

bool in_main_block(SDL_Scancode scancode) {
    return (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_SLASH) ||
           scancode == SDL_SCANCODE_NONUSBACKSLASH;
}

// The character a main-block key types unshifted in the person's layout, or
// for a layout whose letters are not Latin the US key at the same place; 0
// for none.
char unshifted_character(const SDL_Keysym& key) {
    if (key.sym > 0x20 && key.sym < 0x7F) return static_cast<char>(key.sym);
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
        return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
    }
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) {
        return static_cast<char>('1' + (key.scancode - SDL_SCANCODE_1));
    }
    if (key.scancode == SDL_SCANCODE_0) return '0';
    return 0;
}

// Ctrl and Alt with a main-block key: a letter gives its control character
// or 00h, with the letter's scan code; a few other keys have pairs too.
KeyPress main_block_press(const SDL_Keysym& key, bool alternate) {
    const char character = unshifted_character(key);
    if (character >= 'a' && character <= 'z') {
        const std::uint8_t scan = key_for_character(character).scan;
        if (alternate) return {KeyPressKind::bios_key, extended(scan)};
        return {KeyPressKind::bios_key, {static_cast<std::uint8_t>(character - 'a' + 1), scan}};
    }
    return alternate ? pair_for_character(alternate_pairs, character)
                     : pair_for_character(control_pairs, character);
}

}  // namespace

KeyPress classify_key_press(const SDL_Keysym& key) {
    // The Super key and whatever is typed with it belong to the desktop.
    if ((key.mod & KMOD_GUI) != 0) return {};
    const bool alternate = (key.mod & KMOD_ALT) != 0;
    const bool control = (key.mod & KMOD_CTRL) != 0;
    const bool shifted = (key.mod & KMOD_SHIFT) != 0;

    if (key.scancode == SDL_SCANCODE_F11) return {KeyPressKind::toggle_fullscreen, {}};
    if (alternate && (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER)) {
        return {KeyPressKind::toggle_fullscreen, {}};
    }
    // Shift changes nothing of Ctrl's pairs, so Ctrl+Shift+F5 would have
    // been Ctrl+F5 too; with Alt the BIOS gives Alt's pair instead.
    if (control && !alternate && key.scancode == SDL_SCANCODE_F5) return {KeyPressKind::screenshot, {}};

    // The BIOS looks at Alt first, then Ctrl, then Shift.
    for (const KeyPairs& named : named_keys) {
        if (named.scancode != key.scancode) continue;
        if (alternate) return bios_key_or_nothing(named.alternate);
        if (control) return bios_key_or_nothing(named.control);
        return bios_key_or_nothing(shifted ? named.shifted : named.plain);
    }
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F10) {
        const auto n = static_cast<std::uint8_t>(key.scancode - SDL_SCANCODE_F1);
        if (alternate) return {KeyPressKind::bios_key, extended(0x68 + n)};
        if (control) return {KeyPressKind::bios_key, extended(0x5E + n)};
        if (shifted) return {KeyPressKind::bios_key, extended(0x54 + n)};
        return {KeyPressKind::bios_key, keys::function_key(1 + n)};
    }
    for (const KeypadKey& keypad : keypad_keys) {
        if (keypad.scancode != key.scancode) continue;
        if (alternate) return {};
        if (control) return bios_key_or_nothing(keypad.control);
        const bool num_lock = (key.mod & KMOD_NUM) != 0;
        return bios_key_or_nothing(num_lock != shifted ? keypad.digit : keypad.cursor);
    }
    if (in_main_block(key.scancode)) {
        if (alternate || control) return main_block_press(key, alternate);
        return {KeyPressKind::text, {}};
    }
    return {};
}

void append_keys_for_text(const char* text, std::deque<KeyCode>& keys) {
    for (const char* at = text; *at != '\0'; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte >= 0x20 && byte <= 0x7E) keys.push_back(key_for_character(*at));
    }
}

}  // namespace quillmar
