#include "display/packed_pixels.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)

// Sixteen packed bytes, 32 pixels, make four bytes of each plane. The
// pixels are spread one a byte with their colour in the high nibble, put in
// the order a plane byte holds them (the left pixel in bit 7), and bit p of
// each is gathered for plane p by one movemask per 16 pixels.
inline __m128i eight_pixels_reversed(__m128i pixels) {
    const __m128i swapped = _mm_or_si128(_mm_slli_epi16(pixels, 8), _mm_srli_epi16(pixels, 8));
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(swapped, 0x1B), 0x1B);
}

std::size_t packed_to_planes_by_16(const std::uint8_t* packed, std::size_t count, std::uint8_t* planes,
                                   std::size_t plane_stride) {
    std::size_t done = 0;
    for (; done + 16 <= count; done += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(packed + done));
        // Shifting 16-bit lanes by 4 moves each byte's low nibble into its own high one.
        const __m128i right = _mm_slli_epi16(bytes, 4);
        const __m128i first = eight_pixels_reversed(_mm_unpacklo_epi8(bytes, right));
        const __m128i second = eight_pixels_reversed(_mm_unpackhi_epi8(bytes, right));
        const std::size_t j = done / 4;
        const auto store = [&](int plane, __m128i a, __m128i b) {
            const std::uint32_t bits = static_cast<std::uint32_t>(_mm_movemask_epi8(a)) |
                                       static_cast<std::uint32_t>(_mm_movemask_epi8(b)) << 16;
            std::memcpy(planes + static_cast<std::size_t>(plane) * plane_stride + j, &bits, 4);
        };
        store(0, _mm_slli_epi16(first, 3), _mm_slli_epi16(second, 3));
        store(1, _mm_slli_epi16(first, 2), _mm_slli_epi16(second, 2));
        store(2, _mm_slli_epi16(first, 1), _mm_slli_epi16(second, 1));
        store(3, first, second);
    }
    return done;
}

#endif

}  // namespace

void packed_to_planes(const std::uint8_t* packed, std::size_t count, std::uint8_t* planes,
                      std::size_t plane_stride) {
    std::size_t start = 0;
#if defined(__SSE2__)
    start = packed_to_planes_by_16(packed, count, planes, plane_stride) / 4;
#endif
    const std::size_t whole = count / 4;
    for (std::size_t j = start; j < whole; ++j) {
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
