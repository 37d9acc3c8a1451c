// The picture's palette on the card: the table read from the header, and
// the 16 palette registers programmed from a table, by one function for the
// load and for every edit.
#pragma once

#include "machine/video_adapter.h"
#include "picture/palette.h"
#include "picture/picture_header.h"

namespace quillmar {

// Programs palette registers 0 to 15, in that order, from `palette_table`:
// the one way the program ever sets them, when the picture is loaded and
// whenever the editor shows another palette.
void program_palette(const PaletteTable& palette_table, VideoAdapter& video);

// Fills `palette_table` from the header's Colormap and programs the
// registers from it (program_palette). A file with no palette is shown in
// the palette mode 10h sets, as the EGA would have shown its picture: then
// it gives true.
bool load_palette(const PictureHeader& header, PaletteTable& palette_table, VideoAdapter& video);

}  // namespace quillmar
