// How large the picture is, from Xmin..Xmax and Ymin..Ymax, and how much of
// it falls on the 640x350 screen, whose top left shows the view's row and
// column.
#pragma once

#include <algorithm>
#include <cstdint>

#include "machine/screen_size.h"
#include "picture/picture_header.h"
#include "picture/picture_view.h"

namespace quillmar {

struct PictureExtent {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t shown_width = 0;
    std::int32_t shown_height = 0;
    PictureView view;
};

// The part of first..last (inclusive) that lies in 0..size - 1.
constexpr std::int32_t shown_span(std::int32_t first, std::int32_t last, std::int32_t size) {
    return std::max<std::int32_t>(0, std::min(last, size - 1) - std::max<std::int32_t>(first, 0) + 1);
}

inline PictureExtent picture_extent(const PictureBounds& bounds, PictureView view = {}) {
    const std::int32_t xmin = bounds.x_min - view.column, xmax = bounds.x_max - view.column;
    const std::int32_t ymin = bounds.y_min - view.row, ymax = bounds.y_max - view.row;
    return {std::max<std::int32_t>(0, bounds.x_max - bounds.x_min + 1),
            std::max<std::int32_t>(0, bounds.y_max - bounds.y_min + 1), shown_span(xmin, xmax, screen_width),
            shown_span(ymin, ymax, screen_height), view};
}

inline PictureExtent picture_extent(const PictureHeader& header) { return picture_extent(picture_bounds(header)); }

}  // namespace quillmar
