// The 640x350 picture the EGA sends to the monitor, as RGB triples, row by
// row. This is what a window shows and what a screenshot stores.
#pragma once

#include <array>
#include <cstdint>

#include "machine/ega_card.h"
#include "machine/rgb.h"

namespace quillmar {

// Aligned to a cache line, so that the scan-out's 32-byte stores never
// straddle two.
struct alignas(64) ScreenFrame {
    std::array<Rgb, screen_width * screen_height> pixels{};
    const Rgb& at(int x, int y) const { return pixels[y * screen_width + x]; }
};

// Scan-out: every pixel's colour number through the palette registers; a
// blank screen (Palette Address Source clear) is black.
void scan_out(const EgaCard& card, ScreenFrame& frame);

}  // namespace quillmar
