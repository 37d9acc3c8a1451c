/*
 * Tries a pasted text against one notation after another and gives the first that fits, with
 * whole_number doing the strict digit parsing for them all. Decimal, h and 0x numbers go through
 * number, which takes them as register values as they stand, while hex and rgb( ) colours are
 * packed into one 0xRRGGBB word that colour splits for nearest_ega. The order of the tests settles
 * texts that fit two notations.
 */
#include "picture/colour_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace quillmar {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// All of `text`, in `base`, into `value`; false for anything else, a sign
// included.
bool whole_number(std::string_view text, int base, unsigned& value) {
    // Eight hex digits at most fill 32 bits, so the value cannot overflow; the empty text is
    // refused here because all_of would pass it.
    if (text.empty() || text.size() > 8) return false;
    if (!std::all_of(text.begin(), text.end(), base == 16 ? is_hex : [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc{} && end == text.data() + text.size();
}

std::optional<NearestEga> number(unsigned value) {
    if (value > 0x3F) return std::nullopt;
    return NearestEga{static_cast<PaletteValue>(value), false};
}

NearestEga colour(unsigned rgb) {
    return nearest_ega({static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                        static_cast<std::uint8_t>(rgb)});
}

// "rgb(R, G, B)", each 0 to 255, blanks allowed around each.
std::optional<NearestEga> css_colour(std::string_view text) {
    if (text.size() < 4 || !std::equal(text.begin(), text.begin() + 4, "rgb(", [](char a, char b) {
            return (a | 0x20) == b;
        }) || text.back() != ')') {
        return std::nullopt;
    }
    // The closing bracket tested above makes the text at least five long, so the subtraction
    // cannot wrap.
    std::string_view rest = text.substr(4, text.size() - 5);
    unsigned rgb = 0;
    for (int component = 0; component < 3; ++component) {
        // The last component takes all that is left, so a fourth value leaves a comma in it and
        // whole_number refuses it.
        const std::size_t comma = component < 2 ? rest.find(',') : rest.size();
        if (comma == std::string_view::npos) return std::nullopt;
        unsigned level = 0;
        if (!whole_number(trimmed(rest.substr(0, comma)), 10, level) || level > 255) return std::nullopt;
        // 170, 85, 0 grows as AAh, AA55h, AA5500h.
        rgb = rgb << 8 | level;
        rest = component < 2 ? rest.substr(comma + 1) : std::string_view{};
    }
    return colour(rgb);
}

}  // namespace

std::optional<NearestEga> ega_colour_of_text(std::string_view text) {
    text = trimmed(text);
    unsigned value = 0;
    // Six hex digits are a colour even when all of them are decimal
    // digits, as in --set-palette's lists.
    if (text.starts_with('#')) {
        if (text.size() == 7 && whole_number(text.substr(1), 16, value)) return colour(value);
        return std::nullopt;
    }
    if (text.size() == 6 && whole_number(text, 16, value)) return colour(value);
    // 14 is fourteen here, and 14h twenty below.
    if (whole_number(text, 10, value)) return number(value);
    if (text.size() > 1 && (text.back() == 'h' || text.back() == 'H') &&
        whole_number(text.substr(0, text.size() - 1), 16, value)) {
        return number(value);
    }
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
        whole_number(text.substr(2), 16, value)) {
        return number(value);
    }
    return css_colour(text);
}

}  // namespace quillmar
