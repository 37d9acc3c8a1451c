// quillmar --palette's own text listing as a palette source: a line a
// register from a to p, perhaps headed with the picture's name, edited or
// not.
#pragma once

#include <string_view>

#include "batch/colour_range.h"
#include "batch/palette_source.h"

namespace quillmar::source_detail {

// "a 14h 010100 #AA5500 ...": the start of register `letter`'s line.
bool is_listing_line(std::string_view line, char letter);

// "NAME:", heading each picture's lines when several are listed.
bool is_picture_heading(std::string_view line);

// quillmar --palette's text listing of one picture, a line a register from
// a, perhaps headed with the picture's name.
PaletteSource read_listing(std::string_view text, ColourRange range);

}  // namespace quillmar::source_detail
