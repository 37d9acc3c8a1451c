/*
 * Parses a palette written as a plain list of numbers and colours. read_list goes line by line,
 * passes over comment lines, and hands each entry of the others to list_entry, which decides its
 * shape from the spelling alone; range checks and messages stay in read_list. What is accepted
 * goes into a Gathering, and the first bad entry ends the reading with a refusal that names its
 * line.
 */
#include "batch/colour_list.h"

#include <algorithm>
#include <string>

#include "batch/colour_gathering.h"
#include "batch/source_messages.h"

namespace quillmar::source_detail {

using std::string_view;

namespace {

// A decimal number, capped where it can only be too large.
std::uint32_t decimal_value(string_view digits) {
    // The cap keeps the sum from wrapping: 4294967297 would come out as 1 and pass for a colour
    // number, but stays at 1000 and is refused. The largest step is 1000 * 10 + 9.
    std::uint32_t value = 0;
    for (const char c : digits) value = std::min<std::uint32_t>(value * 10 + static_cast<std::uint32_t>(c - '0'), 1000);
    return value;
}

// A '#' before anything but hex digits starts a comment. One before hex
// digits alone starts a colour, or a mistyped one, which is refused: taken
// for a comment, it would move every colour after it up a register.
bool is_comment(string_view line) {
    if (!line.starts_with('#')) return false;
    const string_view digits = first_entry(line).substr(1);
    // "# red" and "#note" are comments; "#FFF" is not, and list_entry then refuses it.
    return digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return hex_digit(c) >= 0; });
}

const char* const entry_wanted = "an EGA colour number (0 to 63, 3Fh or 0x3F) nor a colour (#RRGGBB)";

}  // namespace

ListEntry list_entry(string_view text) {
    std::uint32_t value = 0;
    if (text.starts_with('#')) {
        const string_view digits = text.substr(1);
        if (digits.size() == 6 && read_hex(digits, value)) return {EntryShape::colour, value};
        if (digits.size() == 8 && read_hex(digits, value)) return {EntryShape::colour_with_alpha, value};
        return {};
    }
    // Tested before the decimal form, so 000012 is the colour #000012 and not number 12.
    if (text.size() == 6 && read_hex(text, value)) return {EntryShape::colour, value};
    if (!text.empty() && std::all_of(text.begin(), text.end(), is_digit)) return {EntryShape::decimal, decimal_value(text)};
    string_view digits;
    // The length tests leave at least one digit: "h" and "0x" alone fall through to no shape.
    if (text.size() > 1 && (text.back() == 'h' || text.back() == 'H')) {
        digits = text.substr(0, text.size() - 1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        digits = text.substr(2);
    } else {
        return {};
    }
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return hex_digit(c) >= 0; })) {
        // Past eight digits the value is only too large.
        return {EntryShape::hex_number, read_hex(digits, value) ? value : 0xFFFFFFFFu};
    }
    return {};
}

bool is_separator(char c) { return c == ',' || is_blank(c); }

string_view first_entry(string_view line) {
    std::size_t start = 0;
    while (start < line.size() && is_separator(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !is_separator(line[end])) ++end;
    return line.substr(start, end - start);
}

PaletteSource read_list(Lines& lines, string_view first_line, ColourRange range) {
    Gathering gathering(PaletteSourceKind::list, range);
    std::string error;
    // Lives outside the loop, so what each_entry leaves in it at the end of one line is there for
    // the next.
    bool awaiting = true;
    string_view line = first_line;
    do {
        // In a do-while, continue goes to the condition, so a comment line still moves on to the
        // next one.
        if (is_comment(line)) continue;
        const int line_number = lines.number();
        const bool read = each_entry(line, awaiting, [&](string_view text) {
            // Made only for a refusal: a long list is mostly good entries.
            const auto where = [&gathering] { return "colour " + std::to_string(gathering.counted() + 1); };
            if (text.empty()) {
                error = numbered(line_number, where() + " is empty");
                return false;
            }
            // Entries outside the wanted range are checked as well: a bad one anywhere refuses the
            // source.
            const ListEntry entry = list_entry(text);
            switch (entry.shape) {
            case EntryShape::none:
                error = numbered(line_number, quoted(text) + " is not " + entry_wanted);
                return false;
            case EntryShape::decimal:
            case EntryShape::hex_number:
                if (entry.value > 0x3F) {
                    const char* const wanted =
                        entry.shape == EntryShape::decimal ? "from 0 to 63" : "from 00h to 3Fh";
                    error = numbered(line_number,
                                     where() + " " + quoted(text) + " is not an EGA colour number " + wanted);
                    return false;
                }
                gathering.add(ega_number(static_cast<PaletteValue>(entry.value)));
                return true;
            case EntryShape::colour:
                gathering.add(colour_of_file(rgb_of(entry.value)));
                return true;
            case EntryShape::colour_with_alpha: {
                // The alpha is the last two digits: #11223380 shifted by 8 gives 112233.
                const Rgb rgb = rgb_of(entry.value >> 8);
                gathering.drop_alpha(line_number, text, rgb);
                gathering.add(colour_of_file(rgb));
                return true;
            }
            }
            return false;
        });
        if (!read) return gathering.refused(error);
    } while (lines.next(line));
    return gathering.finished();
}

}  // namespace quillmar::source_detail
