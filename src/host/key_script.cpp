/*
 * Splits a text at blanks and turns each token into one input event and a repeat count, added to
 * the script in the order written. parse_key_script takes a trailing *N off first, then offers the
 * rest to the key, click and wheel readers in that order; each fills its output only when it
 * returns true. The first token that none of them takes, or whose count is bad, ends the parse,
 * and the events before it stay in the script.
 */
#include "host/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "machine/screen_size.h"

namespace quillmar {

namespace {

// Names are in lower case, as same_name folds only the token: a capital here would never match.
struct NamedKey {
    std::string_view name;
    KeyCode key;
};

constexpr NamedKey named_keys[] = {
    {"up", keys::up},           {"down", keys::down},       {"left", keys::left},
    {"right", keys::right},     {"space", keys::space},     {"enter", keys::enter},
    {"esc", keys::esc},         {"tab", keys::tab},         {"backspace", keys::backspace},
    {"home", keys::home},       {"end", keys::end},         {"pgup", keys::page_up},
    {"pgdn", keys::page_down},  {"ins", keys::insert},      {"del", keys::del},
    {"f1", keys::function_key(1)}, {"f2", keys::function_key(2)},
    {"f3", keys::function_key(3)}, {"f4", keys::function_key(4)},
    {"f5", keys::function_key(5)}, {"f6", keys::function_key(6)},
    {"f7", keys::function_key(7)}, {"f8", keys::function_key(8)},
    {"f9", keys::function_key(9)}, {"f10", keys::function_key(10)},
};

// The keys that go with Ctrl by name, and the pairs they give then.
constexpr NamedKey control_keys[] = {
    {"up", keys::ctrl_up},         {"down", keys::ctrl_down},       {"left", keys::ctrl_left},
    {"right", keys::ctrl_right},   {"home", keys::ctrl_home},       {"end", keys::ctrl_end},
    {"pgup", keys::ctrl_page_up},  {"pgdn", keys::ctrl_page_down},
};

// The lengths must agree as well, so a prefix such as "pg" matches nothing. tolower is undefined
// for a negative char, hence the cast.
bool same_name(std::string_view token, std::string_view name) {
    return std::equal(token.begin(), token.end(), name.begin(), name.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool key_for_token(std::string_view token, KeyCode& key) {
    // Ctrl and a letter: the letter's key, with the control character the
    // keyboard gives for it (Ctrl+Z is 2C1Ah).
    constexpr std::string_view ctrl = "ctrl+";
    // Exactly one letter after the prefix, six characters in all; "ctrl+5" fails here and is
    // refused by the branch below.
    if (token.size() == ctrl.size() + 1 && same_name(token.substr(0, ctrl.size()), ctrl) &&
        std::isalpha(static_cast<unsigned char>(token.back()))) {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(token.back())));
        // The low five bits of a letter are its control character: z is 7Ah, and 7Ah & 1Fh = 1Ah.
        key = {static_cast<std::uint8_t>(letter & 0x1F), key_for_character(letter).scan};
        return true;
    }
    // Whatever follows "ctrl+" is settled here: "ctrl+f1" matches no row of control_keys and is
    // refused, not taken as a plain F1.
    if (token.size() > ctrl.size() && same_name(token.substr(0, ctrl.size()), ctrl)) {
        for (const NamedKey& named : control_keys) {
            if (same_name(token.substr(ctrl.size()), named.name)) {
                key = named.key;
                return true;
            }
        }
        return false;
    }
    for (const NamedKey& named : named_keys) {
        if (same_name(token, named.name)) {
            key = named.key;
            return true;
        }
    }
    // The case is kept here, so "a" and "A" are looked up as different characters. Bytes from 80h
    // up fail the test whether char is signed or not.
    if (token.size() == 1 && token[0] > ' ' && token[0] < 0x7F) {
        key = key_for_character(token[0]);
        return true;
    }
    return false;
}

// "X,Y" in screen pixels, all of `at`.
bool screen_pixel(std::string_view at, std::int16_t& x, std::int16_t& y) {
    const auto comma = at.find(',');
    if (comma == std::string_view::npos) return false;
    int column = -1, row = -1;
    const auto [x_end, x_error] = std::from_chars(at.data(), at.data() + comma, column);
    const auto [y_end, y_error] = std::from_chars(at.data() + comma + 1, at.data() + at.size(), row);
    // Each number must use up its whole half: in "10,20,30" the second stops at the next comma and
    // is refused. from_chars takes a minus sign, so "-1,5" gets as far as the range check. Past
    // it, both values fit the 16 bits they are cast to.
    if (x_error != std::errc{} || x_end != at.data() + comma || y_error != std::errc{} ||
        y_end != at.data() + at.size() || column < 0 || column >= screen_width || row < 0 || row >= screen_height) {
        return false;
    }
    x = static_cast<std::int16_t>(column);
    y = static_cast<std::int16_t>(row);
    return true;
}

// "click@X,Y" in any case, X and Y in screen pixels.
bool click_for_token(std::string_view token, InputEvent& event) {
    constexpr std::string_view click = "click@";
    if (token.size() <= click.size() || !same_name(token.substr(0, click.size()), click)) return false;
    std::int16_t x = 0, y = 0;
    if (!screen_pixel(token.substr(click.size()), x, y)) return false;
    event = InputEvent::click_at(x, y);
    return true;
}

// "wheel@X,Y,+N" or "-N" in any case, "shift+" before it for sideways: N
// notches away from the person (+) or towards them (-), over pixel X,Y.
bool wheel_for_token(std::string_view token, InputEvent& event) {
    constexpr std::string_view shift = "shift+";
    constexpr std::string_view wheel = "wheel@";
    const bool sideways = token.size() > shift.size() && same_name(token.substr(0, shift.size()), shift);
    if (sideways) token.remove_prefix(shift.size());
    if (token.size() <= wheel.size() || !same_name(token.substr(0, wheel.size()), wheel)) return false;
    const std::string_view at = token.substr(wheel.size());
    // The last comma parts the turn from the pixel: "10,20,-3" gives the pixel "10,20", the sign
    // "-" and the count "3". The test below wants at least one character after the sign.
    const auto comma = at.rfind(',');
    if (comma == std::string_view::npos || comma + 2 >= at.size()) return false;
    const char sign = at[comma + 1];
    if (sign != '+' && sign != '-') return false;
    int notches = 0;
    const std::string_view count = at.substr(comma + 2);
    const auto [count_end, count_error] = std::from_chars(count.data(), count.data() + count.size(), notches);
    // The sign is already off, but from_chars would read a second minus: "+-3" gives -3 and fails
    // as less than 1.
    if (count_error != std::errc{} || count_end != count.data() + count.size() || notches < 1 ||
        notches > max_wheel_notches) {
        return false;
    }
    std::int16_t x = 0, y = 0;
    if (!screen_pixel(at.substr(0, comma), x, y)) return false;
    event = InputEvent::wheel_at(x, y, static_cast<std::int16_t>(sign == '+' ? notches : -notches), sideways);
    return true;
}

}  // namespace

// Empty or all-blank text gives a script with no events, and ok() is true for it.
KeyScript parse_key_script(std::string_view text) {
    KeyScript script;
    std::size_t at = 0;
    while (at < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        const std::string_view token = text.substr(at, end - at);
        at = end;

        std::string_view name = token;
        std::string_view count;
        // "**3" is the key "*" three times; a lone "*" is the key "*".
        const auto star = token.rfind('*');
        // "a*3" splits into "a" and "3". With nothing after the star, as in "a*", the token stays
        // whole and is then refused as no key.
        if (star != std::string_view::npos && star > 0 && star + 1 < token.size()) {
            name = token.substr(0, star);
            count = token.substr(star + 1);
        }
        KeyCode key;
        InputEvent event;
        if (key_for_token(name, key)) {
            event = key;
        } else if (!click_for_token(name, event) && !wheel_for_token(name, event)) {
            script.bad_token = std::string(token);
            return script;
        }
        std::uint32_t repeat = 1;
        if (!count.empty()) {
            const auto [end_of_number, error] = std::from_chars(count.data(), count.data() + count.size(), repeat);
            const bool all_digits = end_of_number == count.data() + count.size();
            // A number too large for 32 bits still has all its digits consumed, so it passes this
            // test and is reported below as too many repeats; "a*5x" ends here as a plain bad
            // token.
            if (!all_digits || (error != std::errc{} && error != std::errc::result_out_of_range)) {
                script.bad_token = std::string(token);
                return script;
            }
            // A count the key is surely not meant to be typed.
            if (error == std::errc::result_out_of_range || repeat > max_key_repeat) {
                script.bad_token = std::string(token);
                script.too_many_repeats = true;
                return script;
            }
        }
        script.keys.add(event, repeat);
    }
    return script;
}

}  // namespace quillmar
