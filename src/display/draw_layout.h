// Where the picture's plane-lines go on the screen, worked out once from the
// header before drawing. Placement is byte-aligned: byte j of a plane-line
// goes to byte column first_column + j, unshifted, and the edge masks hide the
// pixels outside Xmin..Xmax. Every quantity is a full-width integer, so no
// header value makes a column or a count wrap around.
//
// A packed picture (one plane of four bits) is placed exactly as the same
// picture stored in four planes: its line of BytesPerLine bytes holds
// 2 x BytesPerLine pixels, which make four plane-lines of (BytesPerLine + 3)
// / 4 bytes, and the layout is that of those plane-lines.
#pragma once

#include <cstdint>

#include "picture/picture_format.h"
#include "machine/display_memory.h"
#include "picture/picture_view.h"

namespace quillmar {

class PictureHeader;

inline constexpr std::int32_t screen_last_row = screen_height - 1;
inline constexpr std::int32_t screen_last_column = screen_row_bytes - 1;   // byte columns of 8 pixels

struct DrawLayout {
    PixelLayout pixels = PixelLayout::planes;
    std::int32_t row_bytes = 0;      // decoded bytes a row of the file takes
    std::int32_t first_row = 0;      // Ymin - the view's row
    std::int32_t row_count = 0;      // rows first_row .. min(Ymax - the view's row, 349), or 0 (see below)
    std::int32_t first_column = 0;   // Xmin >> 3 - the view's column / 8, rounding down
    std::int32_t last_column = 0;    // Xmax >> 3 - the view's column / 8
    std::uint8_t left_mask = 0xFF;   // FFh >> (Xmin & 7)
    std::uint8_t right_mask = 0xFF;  // FFh << (7 - (Xmax & 7)), to 8 bits; the bytes between take FFh
    // Bytes plotted between the left and the right one in each plane-line;
    // -1 when the plane-line plots a single byte under both edge masks.
    std::int32_t middle_count = 0;
    std::int32_t pad_count = 0;      // bytes taken and dropped after the right one
};

// A plane-line plots bytes j = 0 .. min(last_column - first_column, its
// length - 1) and drops the rest of its bytes. Ymin past the last row gives
// no rows; so do Xmin beyond Xmax and BytesPerLine below 1, which have no
// pixel to draw, so that nothing is decoded for them either.
// A view other than (0, 0) moves the picture up and left by its row and
// column: the layout is that of the picture placed so much higher and
// further left, whose rows and bytes above and left of the screen are
// decoded and dropped.
DrawLayout compute_draw_layout(const PictureHeader& header, PictureView view = {});

}  // namespace quillmar
