// The picture's palette on the card: the table read from the header, and
// the 16 palette registers programmed from it.
#pragma once

#include "machine/video_adapter.h"
#include "picture/palette.h"
#include "picture/picture_header.h"

namespace quillmar {

// Fills `palette_table` from the header's Colormap and programs registers 0
// to 15 from it, in that order.
void load_palette(const PictureHeader& header, PaletteTable& palette_table, VideoAdapter& video);

}  // namespace quillmar
