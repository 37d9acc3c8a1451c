// GIMP palettes (.gpl) and JASC palettes (.pal) as palette sources, read
// after the line that tells which of them a text is.
#pragma once

#include "batch/colour_range.h"
#include "batch/palette_source.h"
#include "batch/source_text.h"

namespace quillmar::source_detail {

// "GIMP Palette", then optional Name: and Columns: lines, '#' comments, and
// a line "R G B name" for each colour.
PaletteSource read_gimp_palette(Lines& lines, ColourRange range);

// "JASC-PAL", "0100", the number of colours, then that many lines "R G B".
PaletteSource read_jasc_palette(Lines& lines, ColourRange range);

}  // namespace quillmar::source_detail
