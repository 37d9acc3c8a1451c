// Lists of EGA colour numbers (7, 3Fh, 0x3F) and colours (#AA5500, AA5500)
// as a palette source, in a file or on the command line: how an entry is
// told, how a line is cut into entries, and the list read as a palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "batch/colour_range.h"
#include "batch/palette_source.h"
#include "batch/source_text.h"

namespace quillmar::source_detail {

// What one entry of a list is, told by its shape before its value is
// checked, so that a number too large is refused as one.
enum class EntryShape { none, decimal, hex_number, colour, colour_with_alpha };

struct ListEntry {
    EntryShape shape = EntryShape::none;
    std::uint32_t value = 0;   // the number, or the colour as RRGGBB or RRGGBBAA
};

// Six hex digits are a colour even when they are all decimal digits:
// 000012 is a blue, never the number twelve.
ListEntry list_entry(std::string_view text);

bool is_separator(char c);

// The entries of one line, in order, each with `found` called; a comma
// with no entry since the last one, or since the start, is an empty entry
// and calls `found` with an empty text. `awaiting` carries over from line
// to line: a comma may end a line and the next entry start the next.
template <typename Found>
bool each_entry(std::string_view line, bool& awaiting, Found found) {
    std::size_t at = 0;
    while (at < line.size()) {
        if (is_blank(line[at])) {
            ++at;
        } else if (line[at] == ',') {
            if (awaiting && !found(std::string_view{})) return false;
            awaiting = true;
            ++at;
        } else {
            std::size_t end = at;
            while (end < line.size() && !is_separator(line[end])) ++end;
            if (!found(line.substr(at, end - at))) return false;
            awaiting = false;
            at = end;
        }
    }
    return true;
}

// The first entry of a line, past any commas before it.
std::string_view first_entry(std::string_view line);

// EGA colour numbers and colours between commas and blanks, over as many
// lines as it takes; lines that start with a '#' that is not a colour are
// comments. What is not a colour is refused, never passed over: the colours
// after it would land in the registers before the ones meant for them.
PaletteSource read_list(Lines& lines, std::string_view first_line, ColourRange range);

}  // namespace quillmar::source_detail
