// An EGA palette register value: bits 5..0 are r g b R G B (low-intensity
// red, green, blue, then high-intensity red, green, blue); bits 6 and 7 are 0.
#pragma once

#include <array>
#include <cstdint>

namespace quillmar {

using PaletteValue = std::uint8_t;
using PaletteTable = std::array<PaletteValue, 16>;

}  // namespace quillmar
