// The ways the scan-out turns the chunky screen into RGB, one a processor
// feature, for scan_out to choose from and for the tests to run each.
#pragma once

#include <array>
#include <span>

#include "machine/display_memory.h"
#include "machine/rgb.h"
#include "machine/screen_frame.h"

namespace quillmar {

// The RGB of each colour number.
using ScreenColours = std::array<Rgb, 16>;

// Every pixel of `pixels` (colour numbers 0-15) through `colours` into `frame`.
using ChunkyToRgb = void (*)(const ChunkyScreen& pixels, const ScreenColours& colours, ScreenFrame& frame);

using ScanOutKernel = Kernel<ChunkyToRgb>;

// Every kernel built in, the plain one first; scan_out uses the last one the
// processor has, chosen once.
std::span<const ScanOutKernel> scan_out_kernels();

}  // namespace quillmar
