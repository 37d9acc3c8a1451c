// Even scaling done on the processor, for pictures of the screen that are
// saved rather than shown: each picture pixel repeated a whole number of
// times across and down, then smoothed to the size wanted by blending the
// two nearest pixels of the enlargement each way, as the window's renderer
// samples it, so that a saved picture looks as the window does.
#pragma once

#include <cstdint>
#include <span>

#include "host/window/window_geometry.h"

namespace quillmar {

// `rgb` is a 640x350 frame of RGB triples, row by row; `out` takes
// size.width x size.height triples the same way.
void scale_evenly(const std::uint8_t* rgb, PixelSize size, std::span<std::uint8_t> out);

}  // namespace quillmar
