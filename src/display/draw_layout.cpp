/*
 * Turns a header and a view into the rows, byte columns and edge masks of a drawing. Row and byte
 * counts are filled in only when there is something to draw; otherwise the early return leaves
 * row_count 0.
 */
#include "display/draw_layout.h"

#include <algorithm>

#include "picture/picture_header.h"
#include "machine/display_memory.h"

namespace quillmar {

DrawLayout compute_draw_layout(const PictureHeader& header, PictureView view) {
    const std::int32_t x_min = header.Xmin();
    const std::int32_t x_max = header.Xmax();
    const std::int32_t file_bytes_per_line = header.BytesPerLine();
    const std::int32_t last_row = std::min<std::int32_t>(header.Ymax() - view.row, screen_last_row);
    const std::int32_t view_bytes = view.column >> 3;

    DrawLayout layout;
    layout.pixels = pixel_layout(header);
    layout.first_row = header.Ymin() - view.row;
    layout.first_column = (x_min >> 3) - view_bytes;
    layout.last_column = (x_max >> 3) - view_bytes;
    layout.left_mask = static_cast<std::uint8_t>(0xFF >> (x_min & 7));
    // Xmax 20 keeps bits 7 to 3 of its byte: FFh << 3, cut to 8 bits, is F8h.
    layout.right_mask = static_cast<std::uint8_t>(0xFF << (7 - (x_max & 7)));
    if (x_min > x_max || file_bytes_per_line < 1 || layout.first_row > last_row) return layout;

    const bool packed = layout.pixels == PixelLayout::packed;
    // Eight pixels a plane byte, two a packed byte.
    const std::int32_t bytes_per_line = packed ? (file_bytes_per_line + 3) / 4 : file_bytes_per_line;
    layout.row_bytes = packed ? file_bytes_per_line : plane_count * file_bytes_per_line;
    layout.row_count = last_row - layout.first_row + 1;
    // A short line ends the plotting before last_column. With Xmin 3, Xmax 20 and 4 bytes a line,
    // three bytes are plotted, so middle_count is 1 and pad_count 1.
    const std::int32_t plotted =
        std::min(layout.last_column - layout.first_column, bytes_per_line - 1) + 1;
    layout.middle_count = plotted - 2;
    layout.pad_count = bytes_per_line - plotted;
    return layout;
}

}  // namespace quillmar
