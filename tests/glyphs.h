// The BIOS font as the tests read it: whether pixel (x, y) of a character's
// 8x14 cell is ink, x from the left and y from the top.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/font_8x14.h"

namespace quillmar::testing {

inline bool glyph_pixel(std::uint8_t character, int x, int y) {
    return (font_8x14[character][static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
}

}  // namespace quillmar::testing
