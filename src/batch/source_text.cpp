/*
 * Splits a palette source into trimmed lines and reads numbers and colours out of them. Lines
 * hands out views into the caller's text, which must outlive them. The readers return false for
 * text that does not fit, and some have changed their output by then.
 */
#include "batch/source_text.h"

namespace quillmar::source_detail {

using std::string_view;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

string_view trimmed(string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

Rgb rgb_of(std::uint32_t rrggbb) {
    return {static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
            static_cast<std::uint8_t>(rrggbb)};
}

bool read_number(string_view text, int most, int& value) {
    if (text.empty()) return false;
    value = 0;
    for (const char c : text) {
        if (!is_digit(c)) return false;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long run of digits stops early instead of overflowing:
        // with `most` 255, "3000" fails at 300.
        if (value > most) return false;
    }
    return true;
}

bool read_rgb(string_view& rest, Rgb& rgb) {
    std::uint8_t* components[] = {&rgb.red, &rgb.green, &rgb.blue};
    for (std::uint8_t* component : components) {
        while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
        std::size_t digits = 0;
        while (digits < rest.size() && is_digit(rest[digits])) ++digits;
        // A number must end at a blank or at the end of the text, so "12,5" fails here; when
        // numbers are missing, the empty run fails in read_number.
        if (digits < rest.size() && !is_blank(rest[digits])) return false;
        int value = 0;
        if (!read_number(rest.substr(0, digits), 255, value)) return false;
        *component = static_cast<std::uint8_t>(value);
        rest.remove_prefix(digits);
    }
    return true;
}

bool read_hex(string_view text, std::uint32_t& value) {
    // Eight digits fill the 32 bits exactly; a ninth would push the first one out.
    if (text.empty() || text.size() > 8) return false;
    value = 0;
    for (const char c : text) {
        const int digit = hex_digit(c);
        if (digit < 0) return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

bool read_hash_colour(string_view text, Rgb& rgb) {
    std::uint32_t value = 0;
    if (text.size() != 7 || text.front() != '#' || !read_hex(text.substr(1), value)) return false;
    rgb = rgb_of(value);
    return true;
}

bool Lines::next(string_view& line) {
    while (!finished_) {
        const std::size_t end = rest_.find('\n');
        line = rest_.substr(0, end);
        // The last line may lack a newline; after a final newline the piece left is empty and
        // passed over below.
        if (end == string_view::npos) {
            finished_ = true;
        } else {
            rest_.remove_prefix(end + 1);
        }
        // Blank lines count too, so number() matches the line's place in the text.
        ++number_;
        line = trimmed(line);
        if (!line.empty()) return true;
    }
    return false;
}

}  // namespace quillmar::source_detail
