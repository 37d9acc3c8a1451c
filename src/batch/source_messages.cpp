/*
 * Builds the short strings that messages about a palette source are put together from. Text from
 * the source goes through quoted, which shortens it with cut before making it printable; colours
 * and register values get their digits from hex_text.
 */
#include "batch/source_messages.h"

#include "machine/printable_text.h"

namespace quillmar::source_detail {

using std::string_view;

std::string cut(string_view text, std::size_t length) {
    if (text.size() <= length) return std::string(text);
    // Here text[end] is the first byte left out, so stepping back over continuation bytes stops at
    // a character's start: "aé" cut to 2 bytes gives "a...", not half of the é.
    std::size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

// Appended a piece at a time: "text" + a std::string has GCC 12 warn of an
// overlap that cannot happen (its bug 105329), and a build that warns fails.
std::string quoted(string_view text) {
    std::string shown = "\"";
    shown += printable(cut(text, quoted_length));
    shown += '"';
    return shown;
}

std::string colours(int count) { return std::to_string(count) + (count == 1 ? " colour" : " colours"); }

std::string numbered(int line_number, const std::string& reason) {
    return "line " + std::to_string(line_number) + ": " + reason;
}

std::string hex_text(unsigned value, int digits) {
    static constexpr char hex_digits[] = "0123456789ABCDEF";
    std::string text;
    // Digits above the width asked for are dropped: 1A3h in two digits gives "A3".
    for (int i = digits - 1; i >= 0; --i) text += hex_digits[(value >> (4 * i)) & 0x0F];
    return text;
}

std::string number_text(PaletteValue value) { return hex_text(value, 2) + "h"; }
std::string rgb_text(Rgb rgb) {
    std::string text = "#";
    for (const std::uint8_t component : {rgb.red, rgb.green, rgb.blue}) text += hex_text(component, 2);
    return text;
}

std::string bits_text(PaletteValue value) {
    std::string bits;
    // Six bits, highest first: 14h gives "010100".
    for (int bit = 5; bit >= 0; --bit) bits += (value >> bit) & 1 ? '1' : '0';
    return bits;
}

std::string range_text(ColourRange range) {
    return "--colours=" + std::to_string(range.first) + "-" + std::to_string(range.last);
}

}  // namespace quillmar::source_detail
