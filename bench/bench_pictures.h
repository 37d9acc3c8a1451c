// The pictures the benchmarks run on: the sample picture that the build makes,
// with runs as a paint program makes them, and full-screen noise, whose bytes
// almost never repeat, so that its data take three windows to read; each also
// packed, two pixels a byte.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "display/picture_renderer.h"
#include "opened_picture.h"
#include "pcx_builder.h"

namespace quillmar::bench {

// Every full-screen picture decodes to 350 rows of four plane-lines of 80
// bytes, or, packed, of one line of 320.
inline constexpr std::int64_t screen_decoded_bytes = 350 * 4 * 80;
inline constexpr std::int64_t packed_screen_decoded_bytes = 350 * 320;

inline std::vector<std::uint8_t> sample_picture() {
    std::ifstream in(QUILLMAR_BENCH_SAMPLE, std::ios::binary);
    std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (image.empty()) throw std::runtime_error("cannot read " QUILLMAR_BENCH_SAMPLE);
    return image;
}

inline int noise_colour(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<int>(h >> 28);
}

inline std::vector<std::uint8_t> noise_picture() { return testing::pcx_picture(640, 350, noise_colour); }
inline std::vector<std::uint8_t> packed_noise_picture() { return testing::pcx_packed_picture(640, 350, noise_colour); }

// The sample picture's pixels, read back from a drawing of it, packed.
inline std::vector<std::uint8_t> packed_sample_picture() {
    auto drawn = std::make_unique<testing::OpenedPicture>(sample_picture());
    draw_picture(drawn->program.stream, drawn->program.file, drawn->program.video);
    const EgaCard& card = drawn->pc.card;
    return testing::pcx_packed_picture(640, 350, [&card](int x, int y) { return card.pixel_colour(x, y); });
}

}  // namespace quillmar::bench
