// The 640x350 picture the EGA sends to the monitor, as RGB triples, row by
// row: all a front end is handed of the screen, what a window shows and what
// a screenshot stores.
#pragma once

#include <array>
#include <cstdint>

#include "machine/rgb.h"
#include "machine/screen_size.h"

namespace quillmar {

// Aligned to a cache line, so that the scan-out's 32-byte stores never
// straddle two.
// A frame made default-initialised (new ScreenFrame, not ScreenFrame{}) holds
// whatever its memory held until the first scan-out.
struct alignas(64) ScreenFrame {
    std::array<Rgb, screen_width * screen_height> pixels;
    // Changes with every scan-out; a front end that was handed this serial
    // before has shown these pixels already.
    std::uint64_t serial = 0;
    const Rgb& at(int x, int y) const { return pixels[y * screen_width + x]; }
};

}  // namespace quillmar
