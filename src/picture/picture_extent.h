// How large the picture is, from Xmin..Xmax and Ymin..Ymax, and how much of
// it falls on the 640x350 screen, where pixel (0, 0) is the screen's top left.
#pragma once

#include <algorithm>
#include <cstdint>

#include "machine/screen_size.h"
#include "picture/picture_header.h"

namespace quillmar {

struct PictureExtent {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t shown_width = 0;
    std::int32_t shown_height = 0;
};

// The part of first..last (inclusive) that lies in 0..size - 1.
constexpr std::int32_t shown_span(std::int32_t first, std::int32_t last, std::int32_t size) {
    return std::max<std::int32_t>(0, std::min(last, size - 1) - std::max<std::int32_t>(first, 0) + 1);
}

inline PictureExtent picture_extent(const PictureHeader& header) {
    const std::int32_t xmin = header.Xmin(), xmax = header.Xmax(), ymin = header.Ymin(), ymax = header.Ymax();
    return {std::max<std::int32_t>(0, xmax - xmin + 1), std::max<std::int32_t>(0, ymax - ymin + 1),
            shown_span(xmin, xmax, screen_width), shown_span(ymin, ymax, screen_height)};
}

}  // namespace quillmar
