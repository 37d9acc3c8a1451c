/*
 * Reads the body of a GIMP or JASC palette, whose heading line the caller has already taken from
 * the same Lines cursor. Both readers walk the cursor forward, add one colour per colour line to a
 * Gathering, and end with its finished() or, at the first line that does not fit, its refused().
 */
#include "batch/gimp_jasc_palettes.h"

#include <string>
#include <string_view>

#include "batch/colour_gathering.h"
#include "batch/source_messages.h"

namespace quillmar::source_detail {

using std::string_view;

namespace {

const char* const rgb_line_wanted = "red, green and blue from 0 to 255";

}  // namespace

PaletteSource read_gimp_palette(Lines& lines, ColourRange range) {
    Gathering gathering(PaletteSourceKind::gpl, range);
    string_view line;
    while (lines.next(line)) {
        // These headings are passed over wherever they stand, not just at the top. Taking front()
        // relies on next() giving no empty line.
        if (line.front() == '#' || line.starts_with("Name:") || line.starts_with("Columns:")) continue;
        Rgb rgb{};
        string_view rest = line;
        // The numbers are taken from a copy, so a refusal can quote the whole line; what is left
        // in it, the name, is ignored.
        if (!read_rgb(rest, rgb)) {
            return gathering.refused(
                numbered(lines.number(), quoted(line) + " is not a colour: " + rgb_line_wanted + ", then its name"));
        }
        gathering.add(colour_of_file(rgb));
    }
    return gathering.finished();
}

PaletteSource read_jasc_palette(Lines& lines, ColourRange range) {
    Gathering gathering(PaletteSourceKind::pal, range);
    string_view line;
    if (!lines.next(line)) return gathering.refused("a JASC palette that ends after its first line");
    if (line != "0100") {
        return gathering.refused(numbered(lines.number(), quoted(line) + " is not the JASC version 0100"));
    }
    int stated = 0;
    if (!lines.next(line)) return gathering.refused("a JASC palette that ends before its number of colours");
    // A huge count reserves nothing here: the loop below stops at the first missing line.
    if (!read_number(line, 999999, stated)) {
        return gathering.refused(numbered(lines.number(), quoted(line) + " is not a number of colours"));
    }
    for (int i = 0; i < stated; ++i) {
        // Here i is how many colours were read: 10 lines under a count of 16 give "after 10 of its
        // 16".
        if (!lines.next(line)) {
            return gathering.refused("the palette ends after " + std::to_string(i) + " of its " + colours(stated));
        }
        Rgb rgb{};
        string_view rest = line;
        // Text after blue is refused here, where the GIMP reader takes it as a name.
        if (!read_rgb(rest, rgb) || !trimmed(rest).empty()) {
            return gathering.refused(numbered(lines.number(), quoted(line) + " is not a colour: " + rgb_line_wanted));
        }
        gathering.add(colour_of_file(rgb));
    }
    if (lines.next(line)) {
        return gathering.refused(
            numbered(lines.number(), quoted(line) + " follows the " + colours(stated) + " the palette says it has"));
    }
    return gathering.finished();
}

}  // namespace quillmar::source_detail
