/*
 * Reads the text listing of one picture back into colours. An optional heading is stepped over
 * once a look ahead has shown there is no second picture; then each line is split into its fields,
 * checked against the register letter due, and passed to take_edited, which picks the value to
 * add. The first line that fails ends the reading with a refusal.
 */
#include "batch/listing_source.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "batch/colour_gathering.h"
#include "batch/listed_registers.h"
#include "batch/source_messages.h"
#include "batch/source_text.h"

namespace quillmar::source_detail {

using std::string_view;

namespace {

// The next blank-separated word of `rest`, which is left after it.
string_view next_word(string_view& rest) {
    // Once the text runs out the word is empty, which the callers' size checks then refuse.
    rest = trimmed(rest);
    std::size_t end = 0;
    while (end < rest.size() && !is_blank(rest[end])) ++end;
    const string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

struct ListingFields {
    std::uint32_t number = 0;
    PaletteValue bits = 0;
    Rgb colour{};
};

// "a 14h 010100 #AA5500", then perhaps "(the file holds A8h 55h 00h)", which
// only says what the picture held and is not read.
bool read_listing_fields(string_view line, char letter, ListingFields& fields) {
    // All four words are cut before any is checked, so the order of these calls is the order of
    // the columns.
    string_view rest = line;
    const string_view register_name = next_word(rest);
    const string_view number = next_word(rest);
    const string_view bits = next_word(rest);
    const string_view colour = next_word(rest);
    rest = trimmed(rest);
    if (register_name.size() != 1 || register_name[0] != letter) return false;
    // Two hex digits reach FFh; values above 3Fh pass here so that read_listing can refuse them
    // with a message of their own.
    if (number.size() != 3 || number[2] != 'h' || !read_hex(number.substr(0, 2), fields.number)) return false;
    if (bits.size() != 6 || !std::all_of(bits.begin(), bits.end(), [](char c) { return c == '0' || c == '1'; })) {
        return false;
    }
    fields.bits = 0;
    // The leftmost bit is the highest: 010100 builds up as 0, 1, 2, 5, 10, 20, which is 14h.
    for (const char bit : bits) fields.bits = static_cast<PaletteValue>(fields.bits * 2 + (bit - '0'));
    if (!read_hash_colour(colour, fields.colour)) return false;
    return rest.empty() || (rest.starts_with("(the file holds ") && rest.ends_with(")"));
}

}  // namespace

bool is_listing_line(string_view line, char letter) {
    // The length is tested first, so the fixed positions can be read. Just the start, such as "a
    // 14h ", is looked at; bits and colour are left to read_listing_fields.
    return line.size() >= 6 && line[0] == letter && line[1] == ' ' && hex_digit(line[2]) >= 0 &&
           hex_digit(line[3]) >= 0 && line[4] == 'h' && line[5] == ' ';
}

// A colon alone is no heading, as it would name no picture.
bool is_picture_heading(string_view line) { return line.size() > 1 && line.back() == ':'; }

PaletteSource read_listing(string_view text, ColourRange range) {
    Gathering gathering(PaletteSourceKind::listing, range);
    Lines lines(text);
    string_view line;
    lines.next(line);
    if (is_picture_heading(line)) {
        const string_view first_name = line.substr(0, line.size() - 1);
        int pictures = 1;
        // Counting runs on a copy of the cursor, so lines still stands at the heading and the next
        // call gives the first register.
        Lines rest = lines;
        string_view later;
        while (rest.next(later)) pictures += is_picture_heading(later) ? 1 : 0;
        if (pictures > 1) return gathering.refused(several_pictures(pictures, first_name, ""));
        lines.next(line);
    }
    // The letter due rises with each line, so a register left out, repeated or moved is refused.
    // The loop has no condition of its own: it ends when the lines do, and a listing of fewer than
    // sixteen registers still reaches finished().
    for (char letter = 'a';; ++letter) {
        ListingFields fields;
        if (!read_listing_fields(line, letter, fields)) {
            return gathering.refused(numbered(lines.number(), quoted(line) + " is not register " +
                                                                  std::string(1, letter) +
                                                                  " as quillmar --palette lists it"));
        }
        if (fields.number > 0x3F) {
            return gathering.refused(numbered(lines.number(), quoted(line) + " holds no EGA colour number"));
        }
        SourceColour taken;
        std::string error;
        if (!take_edited("line " + std::to_string(lines.number()), static_cast<PaletteValue>(fields.number),
                         fields.bits, fields.colour, taken, error)) {
            return gathering.refused(error);
        }
        gathering.add(taken);
        if (!lines.next(line)) break;
        // Reached only when another line follows, so sixteen registers end at the break above, and
        // letter never goes past p.
        if (letter == 'a' + register_count - 1) {
            return gathering.refused(numbered(lines.number(), quoted(line) + " follows register p, the last"));
        }
    }
    return gathering.finished();
}

}  // namespace quillmar::source_detail
