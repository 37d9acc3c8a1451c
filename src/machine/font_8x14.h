// The 8x14 character cells the BIOS draws text with in mode 10h, indexed by
// code page 437 character code; one byte a pixel row, most significant bit
// leftmost. Built from a freely licensed Linux console font at build time.
#pragma once

#include <array>
#include <cstdint>

namespace quillmar {

using Glyph8x14 = std::array<std::uint8_t, 14>;
extern const std::array<Glyph8x14, 256> font_8x14;

}  // namespace quillmar
