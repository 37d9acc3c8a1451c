// The pictures the benchmarks run on: the sample picture that the build makes,
// with runs as a paint program makes them, and full-screen noise, whose bytes
// almost never repeat, so that its data take three windows to read.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "pcx_builder.h"

namespace quillmar::bench {

// Every full-screen picture decodes to 350 rows of four plane-lines of 80 bytes.
inline constexpr std::int64_t screen_decoded_bytes = 350 * 4 * 80;

inline std::vector<std::uint8_t> sample_picture() {
    std::ifstream in(QUILLMAR_BENCH_SAMPLE, std::ios::binary);
    std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (image.empty()) throw std::runtime_error("cannot read " QUILLMAR_BENCH_SAMPLE);
    return image;
}

inline std::vector<std::uint8_t> noise_picture() {
    return testing::pcx_picture(640, 350, [](int x, int y) {
        std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        return static_cast<int>(h >> 28);
    });
}

}  // namespace quillmar::bench
