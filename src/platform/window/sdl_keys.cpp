/*
 * Matches a key press by its scancode, the key's place on the board, so the layout has no say:
 * first the fixed table, then F1 to F10, then, with Num Lock off, the keypad table. A press that
 * matches none of them yields no value. Printable characters take the second route, where text is
 * turned byte by byte into codes at the back of the caller's queue, in typing order.
 */
#include "platform/window/sdl_keys.h"

namespace quillmar {

namespace {

struct KeyByPosition {
    SDL_Scancode scancode;
    KeyCode key;
};

constexpr KeyByPosition named_keys[] = {
    {SDL_SCANCODE_RETURN, keys::enter},
    {SDL_SCANCODE_KP_ENTER, keys::enter},
    {SDL_SCANCODE_ESCAPE, keys::esc},
    {SDL_SCANCODE_TAB, keys::tab},
    {SDL_SCANCODE_BACKSPACE, keys::backspace},
    {SDL_SCANCODE_UP, keys::up},
    {SDL_SCANCODE_DOWN, keys::down},
    {SDL_SCANCODE_LEFT, keys::left},
    {SDL_SCANCODE_RIGHT, keys::right},
    {SDL_SCANCODE_HOME, keys::home},
    {SDL_SCANCODE_END, keys::end},
    {SDL_SCANCODE_PAGEUP, keys::page_up},
    {SDL_SCANCODE_PAGEDOWN, keys::page_down},
    {SDL_SCANCODE_INSERT, keys::insert},
    {SDL_SCANCODE_DELETE, keys::del},
};

// With Num Lock off the keypad is the cursor block; with it on, its digits
// and point are text.
constexpr KeyByPosition keypad_keys[] = {
    {SDL_SCANCODE_KP_8, keys::up},
    {SDL_SCANCODE_KP_2, keys::down},
    {SDL_SCANCODE_KP_4, keys::left},
    {SDL_SCANCODE_KP_6, keys::right},
    {SDL_SCANCODE_KP_7, keys::home},
    {SDL_SCANCODE_KP_1, keys::end},
    {SDL_SCANCODE_KP_9, keys::page_up},
    {SDL_SCANCODE_KP_3, keys::page_down},
    {SDL_SCANCODE_KP_0, keys::insert},
    {SDL_SCANCODE_KP_PERIOD, keys::del},
};

}  // namespace

std::optional<KeyCode> key_for_key_press(const SDL_Keysym& key) {
    for (const KeyByPosition& named : named_keys) {
        if (named.scancode == key.scancode) return named.key;
    }
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F10) {
        // These scancodes are consecutive, so F3 lies 2 above F1 and gives function_key(1 + 2).
        // F11 falls outside the range and ends as no value.
        return keys::function_key(1 + (key.scancode - SDL_SCANCODE_F1));
    }
    if ((key.mod & KMOD_NUM) == 0) {
        for (const KeyByPosition& keypad : keypad_keys) {
            if (keypad.scancode == key.scancode) return keypad.key;
        }
    }
    return std::nullopt;
}

void append_keys_for_text(const char* text, std::deque<KeyCode>& keys) {
    for (const char* at = text; *at != '\0'; ++at) {
        // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so none can pass for
        // ASCII: é, C3 A9, adds nothing.
        const auto byte = static_cast<unsigned char>(*at);
        if (byte >= 0x20 && byte <= 0x7E) keys.push_back(key_for_character(*at));
    }
}

}  // namespace quillmar
