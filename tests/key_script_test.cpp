/*
 * Checks that a line of text naming keys, clicks and wheel turns is parsed into the right sequence
 * of input events, or refused with the offending word reported. A table of scripts drives one
 * parameterised test, which compares the error fields and, for scripts that should parse, the
 * events. Three further tests cover mouse events mixed with keys and the way repeats are stored as
 * runs. They read events back through typed(), which drains its own copy of the script, so the
 * parsed result stays usable afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/key_script.h"

namespace quillmar {
namespace {

struct ScriptCase {
    const char* name;
    const char* text;
    // Compared when bad_token is empty; a refused script leaves this {} and its keys go unchecked.
    std::vector<KeyCode> keys;
    // The whole word as typed, count included: "Right*x", not "x". Empty means the script must
    // parse.
    std::string bad_token;
    bool too_many_repeats = false;
};

// The events in the order the keyboard takes them.
std::vector<InputEvent> typed(ScriptedInput script) {
    // Repeats come out unfolded here: "Right*3" gives three equal events.
    std::vector<InputEvent> events;
    script.rewind();
    while (!script.exhausted()) events.push_back(script.take());
    return events;
}

// Lets GoogleTest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const ScriptCase& c) { return out << c.name; }

class KeyScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(KeyScriptTest, ParsesTheScript) {
    const ScriptCase& c = GetParam();
    const KeyScript script = parse_key_script(c.text);
    EXPECT_EQ(script.bad_token, c.bad_token);
    EXPECT_EQ(script.too_many_repeats, c.too_many_repeats);
    if (c.bad_token.empty()) {
        EXPECT_EQ(typed(script.keys), std::vector<InputEvent>(c.keys.begin(), c.keys.end()));
    }
}

// The character comes first, then the scan code. Keys that type no character, such as the arrows,
// have 0 first.
const KeyCode letter_a{'a', 0x1E};
const KeyCode capital_q{'Q', 0x10};

// With Ctrl a letter's character is its capital less 40h: Z, 5Ah, gives 1Ah. A count of 0 is valid
// and adds nothing, and in "**2" the first star is the key. 100000 is the highest count taken; a
// count of twenty digits must still be reported as too many, not wrap round to a small one. An
// unknown name is reported without too_many_repeats, however large its count.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyScriptTest,
    ::testing::Values(
        ScriptCase{"empty", "", {}, ""},
        ScriptCase{"blanks_only", "  \t ", {}, ""},
        ScriptCase{"arrows_and_editing_keys", "Up Down Left Right Space Enter Esc",
                   {{0, 0x48}, {0, 0x50}, {0, 0x4B}, {0, 0x4D}, {0x20, 0x39}, {0x0D, 0x1C}, {0x1B, 0x01}}, ""},
        ScriptCase{"names_in_any_case", "ESC pgup PgDn hOmE",
                   {{0x1B, 0x01}, {0, 0x49}, {0, 0x51}, {0, 0x47}}, ""},
        ScriptCase{"other_keys", "Tab Backspace End Ins Del",
                   {{0x09, 0x0F}, {0x08, 0x0E}, {0, 0x4F}, {0, 0x52}, {0, 0x53}}, ""},
        ScriptCase{"function_keys", "F1 f10", {{0, 0x3B}, {0, 0x44}}, ""},
        ScriptCase{"printable_characters", "a Q 7", {letter_a, capital_q, {'7', 0x08}}, ""},
        ScriptCase{"repeat_count", "Right*3 a*2",
                   {{0, 0x4D}, {0, 0x4D}, {0, 0x4D}, letter_a, letter_a}, ""},
        ScriptCase{"star_alone_is_a_key", "* **2", {{'*', 0x09}, {'*', 0x09}, {'*', 0x09}}, ""},
        ScriptCase{"ctrl_and_a_letter_in_any_case", "Ctrl+Z ctrl+y CTRL+s Ctrl+Z*2",
                   {{0x1A, 0x2C}, {0x19, 0x15}, {0x13, 0x1F}, {0x1A, 0x2C}, {0x1A, 0x2C}}, ""},
        ScriptCase{"ctrl_with_no_letter", "Ctrl+7", {}, "Ctrl+7"},
        // The pairs function 10h gives for them.
        ScriptCase{"ctrl_with_the_cursor_keys", "Ctrl+Up ctrl+down CTRL+LEFT Ctrl+Right Ctrl+Home Ctrl+End Ctrl+PgUp Ctrl+PgDn*2",
                   {{0, 0x8D}, {0, 0x91}, {0, 0x73}, {0, 0x74}, {0, 0x77}, {0, 0x75}, {0, 0x84}, {0, 0x76}, {0, 0x76}}, ""},
        ScriptCase{"ctrl_with_a_key_that_has_no_pair", "Ctrl+Space", {}, "Ctrl+Space"},
        ScriptCase{"wheel_without_a_sign", "Wheel@5,5,3", {}, "Wheel@5,5,3"},
        ScriptCase{"wheel_outside_the_screen", "Wheel@5,350,+1", {}, "Wheel@5,350,+1"},
        ScriptCase{"wheel_of_no_notch", "Wheel@5,5,-0", {}, "Wheel@5,5,-0"},
        ScriptCase{"wheel_of_too_many_notches", "Wheel@5,5,+1001", {}, "Wheel@5,5,+1001"},
        ScriptCase{"wheel_without_the_pixel", "Wheel@5,+1", {}, "Wheel@5,+1"},
        ScriptCase{"unknown_name", "Up Spcae Down", {}, "Spcae"},
        ScriptCase{"click_outside_the_screen", "Click@640,0", {}, "Click@640,0"},
        ScriptCase{"click_without_both_numbers", "Click@5", {}, "Click@5"},
        ScriptCase{"click_with_a_sign", "Click@+5,5", {}, "Click@+5,5"},
        ScriptCase{"bad_repeat", "Right*x", {}, "Right*x"},
        ScriptCase{"repeat_of_unknown_key", "Foo*2", {}, "Foo*2"},
        ScriptCase{"no_repeat", "Right*0 Space", {{0x20, 0x39}}, ""},
        ScriptCase{"repeat_at_the_limit_then_an_unknown_key", "Space*100000 Spcae", {}, "Spcae"},
        ScriptCase{"repeat_over_the_limit", "Up Space*100001", {}, "Space*100001", true},
        ScriptCase{"absurd_repeat", "Space*99999999", {}, "Space*99999999", true},
        ScriptCase{"repeat_past_any_number", "Space*99999999999999999999", {}, "Space*99999999999999999999", true},
        ScriptCase{"unknown_key_repeated_too_often", "Foo*1000000", {}, "Foo*1000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Clicks come in the script's order among the keys.
TEST(KeyScript, ClicksInAnyCaseAtScreenPixels) {
    // 0,0 and 639,349 are opposite corners of the 640 by 350 screen, so both ends of each range
    // are tried.
    const KeyScript script = parse_key_script("Right click@0,0 CLICK@639,349*2 Space");
    ASSERT_TRUE(script.ok()) << script.bad_token;
    const std::vector<InputEvent> expected = {keys::right, InputEvent::click_at(0, 0), InputEvent::click_at(639, 349),
                                              InputEvent::click_at(639, 349), keys::space};
    EXPECT_EQ(typed(script.keys), expected);
}

// A turn of the wheel is an event of its own among the keys: away from the
// person above 0, towards them below, sideways with Shift.
TEST(KeyScript, WheelTurnsInAnyCaseOverScreenPixels) {
    // The count repeats the turn and does not add to it: "-3*2" is two events of -3, not one of
    // -6. 1000 notches is the most taken, as the table refuses +1001.
    const KeyScript script = parse_key_script("Wheel@0,0,+1 wheel@639,349,-3*2 SHIFT+WHEEL@10,20,+1000 Down");
    ASSERT_TRUE(script.ok()) << script.bad_token;
    const std::vector<InputEvent> expected = {
        InputEvent::wheel_at(0, 0, 1, false), InputEvent::wheel_at(639, 349, -3, false),
        InputEvent::wheel_at(639, 349, -3, false), InputEvent::wheel_at(10, 20, 1000, true), keys::down};
    EXPECT_EQ(typed(script.keys), expected);
}

// However often a key is repeated, it is held once, with its count; the
// same key again lengthens its run.
TEST(KeyScript, RepeatedKeysStayRuns) {
    // The limit on repeats holds for each word, not for the script: these add up to more than
    // 100000 and still parse.
    const KeyScript script = parse_key_script("Space*100000 Right*14285 Right Click@1,2*3");
    ASSERT_TRUE(script.ok()) << script.bad_token;
    // "Right*14285" and the "Right" after it join into one run, 14285 + 1 = 14286.
    const std::vector<InputRun> expected = {
        {keys::space, 100000}, {keys::right, 14286}, {InputEvent::click_at(1, 2), 3}};
    EXPECT_EQ(script.keys.runs(), expected);
    // 100000 + 14286 + 3 events come out of the three runs.
    EXPECT_EQ(typed(script.keys).size(), 114289u);
}

}  // namespace
}  // namespace quillmar
