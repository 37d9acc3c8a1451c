// The keys typed into the window, as the BIOS keyboard service's function
// 00h returns them, the two the window keeps for fullscreen, and the two
// that close it. The pairs are those of the PC's keyboard tables.
#include <gtest/gtest.h>

#include <string>

#include "host/window/sdl_keys.h"

namespace quillmar {
namespace {

// Hand-built SDL key events go through two functions, and the answers are compared with tables.
// classify_key_press sorts a press into a character and scan code pair, a fullscreen toggle, text
// or nothing; asks_to_close says whether the press closes the window. Each function has its own
// case type, test and table, and neither test opens a window or starts SDL. Both tables hold rows
// where a key's place and the letter the layout gives it disagree.
struct KeyCase {
    const char* name;
    // The key's place on the keyboard, named after the US layout. Rows where it disagrees with sym
    // show which one counts: place Q typing a with Ctrl must give 01h and 1Eh, the pair of A.
    SDL_Scancode scancode;
    SDL_Keycode sym;   // what the person's layout makes of the key
    // KMOD_ bits joined with or. The left and right modifier keys have separate bits, so the table
    // uses both sides, and lock states such as KMOD_NUM come in the same value.
    Uint16 mod;
    KeyPress expected;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

// Character first, scan code second, the low and high bytes of AX after the BIOS call. A character
// of 00h marks a key known by its scan code alone: Alt+A is 00h and 1Eh, while Ctrl+A is 01h with
// the same 1Eh.
constexpr KeyPress bios(std::uint8_t character, std::uint8_t scan) {
    return {KeyPressKind::bios_key, {character, scan}};
}
// The pair is compared for this kind too, so a press that gives no BIOS key must come back with
// its pair empty.
constexpr KeyPress nothing{KeyPressKind::nothing, {}};
// Expected for a letter alone or with Shift. SDL delivers typed characters in separate text input
// events, with layout and Shift already applied, so the key press carries no pair.
constexpr KeyPress text{KeyPressKind::text, {}};
constexpr KeyPress fullscreen{KeyPressKind::toggle_fullscreen, {}};

class WindowKeyTest : public ::testing::TestWithParam<KeyCase> {};

// The checks are EXPECT, not ASSERT, so one failing row reports kind, character and scan code
// together.
TEST_P(WindowKeyTest, GivesTheBiosPair) {
    const KeyCase& c = GetParam();
    // Zeroed first, so that the field no row sets has a fixed value.
    SDL_Keysym key{};
    key.scancode = c.scancode;
    key.sym = c.sym;
    key.mod = c.mod;
    const KeyPress press = classify_key_press(key);
    EXPECT_EQ(press.kind, c.expected.kind);
    EXPECT_EQ(press.key.character, c.expected.key.character);
    EXPECT_EQ(press.key.scan, c.expected.key.scan);
}

// In these rows Super yields nothing and Alt wins over Ctrl. Ctrl keeps the low five bits of a
// character: A, 41h, becomes 01h, and the minus key gives 1Fh from its underscore, 5Fh. Ctrl+[
// therefore shares 1Bh with Esc, and only the scan code, 1Ah against 01h, tells them apart. On the
// keypad Shift and Num Lock cancel out: either alone makes 8 a digit, both make it Up again. A sym
// outside Latin, such as 0441h, falls back to the key's place, C in that row, giving 03h.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeyTest,
    ::testing::Values(
        KeyCase{"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, bios(0x0D, 0x1C)},
        KeyCase{"shift_enter_is_enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LSHIFT, bios(0x0D, 0x1C)},
        KeyCase{"ctrl_enter_is_line_feed", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RCTRL, bios(0x0A, 0x1C)},
        KeyCase{"alt_enter_is_fullscreen", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, fullscreen},
        KeyCase{"alt_keypad_enter_is_fullscreen", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, fullscreen},
        KeyCase{"f11_is_fullscreen", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, fullscreen},
        KeyCase{"f12_is_unknown_to_function_00h", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, nothing},
        KeyCase{"super_enter_is_the_desktops", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LGUI, nothing},
        KeyCase{"super_letter_is_the_desktops", SDL_SCANCODE_E, SDLK_e, KMOD_RGUI, nothing},
        KeyCase{"super_key", SDL_SCANCODE_LGUI, SDLK_LGUI, KMOD_LGUI, nothing},
        KeyCase{"menu_key", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, KMOD_NONE, nothing},
        KeyCase{"esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, bios(0x1B, 0x01)},
        KeyCase{"alt_esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_LALT, nothing},
        KeyCase{"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, bios(0x20, 0x39)},
        KeyCase{"ctrl_space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LCTRL, bios(0x20, 0x39)},
        KeyCase{"letter_is_text", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, text},
        KeyCase{"shifted_letter_is_text", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, text},
        KeyCase{"ctrl_a", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, bios(0x01, 0x1E)},
        KeyCase{"ctrl_c_is_a_key_not_a_quit", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, bios(0x03, 0x2E)},
        KeyCase{"ctrl_z", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, bios(0x1A, 0x2C)},
        KeyCase{"ctrl_shift_a_is_ctrl_a", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LSHIFT, bios(0x01, 0x1E)},
        KeyCase{"alt_a", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, bios(0x00, 0x1E)},
        KeyCase{"ctrl_alt_a_is_alt_a", SDL_SCANCODE_A, SDLK_a, KMOD_LALT | KMOD_LCTRL, bios(0x00, 0x1E)},
        KeyCase{"ctrl_of_the_letter_the_layout_types", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, bios(0x01, 0x1E)},
        KeyCase{"ctrl_of_a_letter_not_latin_by_place", SDL_SCANCODE_C, 0x0441, KMOD_LCTRL, bios(0x03, 0x2E)},
        KeyCase{"alt_1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, bios(0x00, 0x78)},
        KeyCase{"alt_0", SDL_SCANCODE_0, SDLK_0, KMOD_LALT, bios(0x00, 0x81)},
        KeyCase{"alt_equals", SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LALT, bios(0x00, 0x83)},
        KeyCase{"alt_comma", SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_LALT, nothing},
        KeyCase{"ctrl_2", SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL, bios(0x00, 0x03)},
        KeyCase{"ctrl_6", SDL_SCANCODE_6, SDLK_6, KMOD_LCTRL, bios(0x1E, 0x07)},
        KeyCase{"ctrl_minus", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LCTRL, bios(0x1F, 0x0C)},
        KeyCase{"ctrl_left_bracket_is_esc", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL, bios(0x1B, 0x1A)},
        KeyCase{"ctrl_backslash", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, KMOD_LCTRL, bios(0x1C, 0x2B)},
        KeyCase{"ctrl_semicolon", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_LCTRL, nothing},
        KeyCase{"ctrl_backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL, bios(0x7F, 0x0E)},
        KeyCase{"shift_tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, bios(0x00, 0x0F)},
        KeyCase{"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, bios(0x00, 0x4D)},
        KeyCase{"shift_right_as_right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LSHIFT, bios(0x00, 0x4D)},
        KeyCase{"ctrl_right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL, bios(0x00, 0x74)},
        KeyCase{"ctrl_up", SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL, bios(0x00, 0x8D)},
        KeyCase{"ctrl_down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_RCTRL, bios(0x00, 0x91)},
        KeyCase{"ctrl_keypad_2_is_ctrl_down", SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_LCTRL, bios(0x00, 0x91)},
        KeyCase{"ctrl_page_down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LCTRL, bios(0x00, 0x76)},
        KeyCase{"alt_left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LALT, nothing},
        KeyCase{"ctrl_page_up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LCTRL, bios(0x00, 0x84)},
        KeyCase{"f1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, bios(0x00, 0x3B)},
        KeyCase{"shift_f1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, bios(0x00, 0x54)},
        KeyCase{"ctrl_f10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LCTRL, bios(0x00, 0x67)},
        KeyCase{"alt_f10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT, bios(0x00, 0x71)},
        KeyCase{"keypad_8_is_up", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, bios(0x00, 0x48)},
        KeyCase{"keypad_8_with_num_lock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, bios('8', 0x48)},
        KeyCase{"shift_keypad_8", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_LSHIFT, bios('8', 0x48)},
        KeyCase{"shift_keypad_8_with_num_lock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_LSHIFT | KMOD_NUM,
                bios(0x00, 0x48)},
        KeyCase{"ctrl_keypad_4", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_LCTRL | KMOD_NUM, bios(0x00, 0x73)},
        KeyCase{"keypad_5", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, nothing},
        KeyCase{"keypad_point_with_num_lock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, bios('.', 0x53)},
        KeyCase{"keypad_plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, bios('+', 0x4E)},
        KeyCase{"keypad_times", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_NUM, bios('*', 0x37)},
        KeyCase{"caps_lock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_NONE, nothing}),
    [](const auto& info) { return std::string(info.param.name); });

struct CloseKeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    bool closes;
};

std::ostream& operator<<(std::ostream& out, const CloseKeyCase& c) { return out << c.name; }

class WindowCloseKeyTest : public ::testing::TestWithParam<CloseKeyCase> {};

// Only the closing question is asked here; what classify_key_press makes of the same keys is not
// checked.
TEST_P(WindowCloseKeyTest, ClosesTheWindowOrNot) {
    const CloseKeyCase& c = GetParam();
    SDL_Keysym key{};
    key.scancode = c.scancode;
    key.sym = c.sym;
    key.mod = c.mod;
    EXPECT_EQ(asks_to_close(key), c.closes);
}

// Ctrl with Q or W closes; Shift and Num Lock change nothing, while Alt or Super cancels it. The
// letter comes from sym when that is Latin, so place Q typing a does not close. A sym outside
// Latin, 0446h, leaves the decision to the place, W in that row, which does close. Looking at the
// place first would fail both AZERTY rows and the Dvorak one.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowCloseKeyTest,
    ::testing::Values(
        CloseKeyCase{"ctrl_q", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL, true},
        CloseKeyCase{"ctrl_w", SDL_SCANCODE_W, SDLK_w, KMOD_RCTRL, true},
        CloseKeyCase{"ctrl_shift_w", SDL_SCANCODE_W, SDLK_w, KMOD_LCTRL | KMOD_LSHIFT, true},
        CloseKeyCase{"ctrl_q_with_num_lock", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_NUM, true},
        // An AZERTY layout has its Q where the US one has A, and an A where Q is.
        CloseKeyCase{"ctrl_of_the_q_the_layout_types", SDL_SCANCODE_A, SDLK_q, KMOD_LCTRL, true},
        CloseKeyCase{"ctrl_of_the_a_the_layout_types", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, false},
        // Dvorak's W is on the US comma.
        CloseKeyCase{"ctrl_of_a_w_off_the_letters", SDL_SCANCODE_COMMA, SDLK_w, KMOD_LCTRL, true},
        CloseKeyCase{"ctrl_of_a_letter_not_latin_by_place", SDL_SCANCODE_W, 0x0446, KMOD_LCTRL, true},
        CloseKeyCase{"q_alone_is_text", SDL_SCANCODE_Q, SDLK_q, KMOD_NONE, false},
        CloseKeyCase{"shift_w", SDL_SCANCODE_W, SDLK_w, KMOD_LSHIFT, false},
        CloseKeyCase{"alt_q", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, false},
        CloseKeyCase{"ctrl_alt_w", SDL_SCANCODE_W, SDLK_w, KMOD_LCTRL | KMOD_RALT, false},
        CloseKeyCase{"super_ctrl_q_is_the_desktops", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_LGUI, false},
        CloseKeyCase{"ctrl_s_saves", SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL, false},
        CloseKeyCase{"ctrl_esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_LCTRL, false},
        CloseKeyCase{"ctrl_f4", SDL_SCANCODE_F4, SDLK_F4, KMOD_LCTRL, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
