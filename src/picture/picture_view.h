// Which part of the picture the 640x350 screen shows: the file's row and
// column at the screen's top left, in the coordinates of Xmin..Xmax and
// Ymin..Ymax. The column is a whole byte of eight pixels, so that the
// plane-lines go onto the screen unshifted, as at the first view (0, 0).
#pragma once

#include <algorithm>
#include <cstdint>

#include "machine/screen_size.h"
#include "picture/picture_header.h"

namespace quillmar {

struct PictureView {
    std::int32_t row = 0;
    std::int32_t column = 0;   // a multiple of 8
    friend constexpr bool operator==(PictureView, PictureView) = default;
};

// The picture's corners as the header gives them.
struct PictureBounds {
    std::int32_t x_min = 0;
    std::int32_t y_min = 0;
    std::int32_t x_max = -1;
    std::int32_t y_max = -1;
};

inline PictureBounds picture_bounds(const PictureHeader& header) {
    return {header.Xmin(), header.Ymin(), header.Xmax(), header.Ymax()};
}

// The farthest view that still shows the picture's last row and column: the
// view never goes past the picture, and a picture that fits has only (0, 0).
inline PictureView last_view(const PictureBounds& bounds) {
    const std::int32_t rows_below = bounds.y_max - (screen_height - 1);
    const std::int32_t columns_right = bounds.x_max - (screen_width - 1);
    return {std::max<std::int32_t>(0, rows_below), std::max<std::int32_t>(0, (columns_right + 7) / 8 * 8)};
}

inline PictureView clamped_view(PictureView wanted, const PictureBounds& bounds) {
    const PictureView last = last_view(bounds);
    return {std::clamp<std::int32_t>(wanted.row, 0, last.row),
            std::clamp<std::int32_t>(wanted.column / 8 * 8, 0, last.column)};
}

}  // namespace quillmar
