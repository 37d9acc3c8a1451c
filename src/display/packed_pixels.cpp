#include "display/packed_pixels.h"

#include <array>

namespace quillmar {

namespace {

// For a packed byte: byte p holds bit p of its left pixel in bit 1 and of
// its right pixel in bit 0. Four such words, shifted by 6, 4, 2 and 0, are
// the four plane bytes of eight pixels at once, plane p in byte p.
constexpr std::array<std::uint32_t, 256> pixel_pair_bits = [] {
    std::array<std::uint32_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint32_t bits = 0;
        for (unsigned plane = 0; plane < 4; ++plane) {
            const unsigned left = (byte >> (4 + plane)) & 1;
            const unsigned right = (byte >> plane) & 1;
            bits |= (left << 1 | right) << (8 * plane);
        }
        table[byte] = bits;
    }
    return table;
}();

inline void store_planes(std::uint32_t bits, std::uint8_t* planes, std::size_t plane_stride, std::size_t j) {
    planes[j] = static_cast<std::uint8_t>(bits);
    planes[plane_stride + j] = static_cast<std::uint8_t>(bits >> 8);
    planes[2 * plane_stride + j] = static_cast<std::uint8_t>(bits >> 16);
    planes[3 * plane_stride + j] = static_cast<std::uint8_t>(bits >> 24);
}

}  // namespace

void packed_to_planes(const std::uint8_t* packed, std::size_t count, std::uint8_t* planes,
                      std::size_t plane_stride) {
    const std::size_t whole = count / 4;
    for (std::size_t j = 0; j < whole; ++j) {
        const std::uint8_t* four = packed + 4 * j;
        const std::uint32_t bits = pixel_pair_bits[four[0]] << 6 | pixel_pair_bits[four[1]] << 4 |
                                   pixel_pair_bits[four[2]] << 2 | pixel_pair_bits[four[3]];
        store_planes(bits, planes, plane_stride, j);
    }
    if (const std::size_t rest = count % 4; rest != 0) {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < rest; ++i) bits |= pixel_pair_bits[packed[4 * whole + i]] << (6 - 2 * i);
        store_planes(bits, planes, plane_stride, whole);
    }
}

}  // namespace quillmar
