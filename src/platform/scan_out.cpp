// Scan-out: the four planes of the 640x350 screen through the palette into
// RGB. It runs on the whole screen after every key, so it works on byte
// columns through tables, never pixel by pixel, and where the processor has
// AVX2 on 32 byte columns at once. This file is also built into the window
// module, so it uses nothing of the card but its data.
#include <array>
#include <cstring>

#include "platform/screen_frame.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define QUILLMAR_SCAN_OUT_AVX2 1
#include <immintrin.h>
#endif

namespace quillmar {

namespace {

constexpr int byte_columns = screen_width / 8 * screen_height;

using Colours = std::array<Rgb, 16>;

// The 16 colour numbers' RGB, or false for a blank screen (already black).
bool prepare(const EgaCard& card, ScreenFrame& frame, Colours& colours) {
    static_assert(sizeof(Rgb) == 3, "frame rows are packed RGB triples");
    if (!card.display_enabled()) {
        frame.pixels.fill(Rgb{});
        return false;
    }
    const std::uint8_t enabled = card.attribute.color_plane_enable & 0x0F;
    for (unsigned c = 0; c < 16; ++c) colours[c] = palette_rgb(card.attribute.palette[c & enabled]);
    return true;
}

// Spreads the 8 bits of a plane byte into the 8 nibbles of a word, the
// leftmost pixel (bit 7) into the lowest nibble, so that OR-ing the four
// planes' words, each shifted by its plane number, gives 8 colour numbers.
constexpr std::array<std::uint32_t, 256> nibble_spread = [] {
    std::array<std::uint32_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (unsigned pixel = 0; pixel < 8; ++pixel) {
            if ((byte >> (7 - pixel)) & 1) table[byte] |= 1u << (4 * pixel);
        }
    }
    return table;
}();

void convert_portable(const EgaCard& card, const Colours& colours, std::uint8_t* out) {
    // Two neighbouring pixels' RGB, indexed by their two colour numbers (left
    // one low), padded to 8 bytes so that one unaligned store writes both; the
    // next store overwrites the padding.
    std::array<std::array<std::uint8_t, 8>, 256> pairs;
    for (unsigned both = 0; both < 256; ++both) {
        const Rgb left = colours[both & 0x0F];
        const Rgb right = colours[both >> 4];
        pairs[both] = {left.red, left.green, left.blue, right.red, right.green, right.blue, 0, 0};
    }

    const std::uint8_t* plane0 = card.planes[0].data();
    const std::uint8_t* plane1 = card.planes[1].data();
    const std::uint8_t* plane2 = card.planes[2].data();
    const std::uint8_t* plane3 = card.planes[3].data();
    for (int column = 0; column < byte_columns; ++column) {
        const std::uint32_t eight = nibble_spread[plane0[column]] |
                                    nibble_spread[plane1[column]] << 1 |
                                    nibble_spread[plane2[column]] << 2 |
                                    nibble_spread[plane3[column]] << 3;
        // The last pair is copied exactly, so nothing is written past the frame.
        std::memcpy(out + 0, pairs[eight & 0xFF].data(), 8);
        std::memcpy(out + 6, pairs[(eight >> 8) & 0xFF].data(), 8);
        std::memcpy(out + 12, pairs[(eight >> 16) & 0xFF].data(), 8);
        std::memcpy(out + 18, pairs[eight >> 24].data(), 6);
        out += 24;
    }
}

#ifdef QUILLMAR_SCAN_OUT_AVX2

// 32 byte columns at a time, in three steps:
// 1. Planar to chunky: two rounds of bit swaps between plane pairs turn the
//    four plane bytes of a column into four bytes of two colour numbers each.
// 2. Unpacks put 16 pixels (two columns) in order in each 128-bit half, one
//    colour number a byte.
// 3. A shuffle through the 16 colours gives each pixel a code of its three
//    component levels (0-3: 00h, 55h, AAh, FFh), two bits each; a second
//    shuffle spreads the codes to the 48 bytes of RGB of the 16 pixels, and a
//    third turns each byte's two bits into its level.

constexpr int avx2_columns = 32;
static_assert(byte_columns % avx2_columns == 0);

// Per 16-byte third of the 48 bytes of 16 pixels: which pixel each byte
// belongs to, and which code bits give its level (red bits 0-1 and green
// bits 2-3 in place, blue bits 4-5 after a shift right by 4).
struct RgbThirds {
    std::array<std::array<std::uint8_t, 16>, 3> pixel, red_green_bits, blue_bits;
};
constexpr RgbThirds rgb_thirds = [] {
    RgbThirds thirds{};
    for (int third = 0; third < 3; ++third) {
        for (int b = 0; b < 16; ++b) {
            const int i = third * 16 + b;
            thirds.pixel[third][b] = static_cast<std::uint8_t>(i / 3);
            thirds.red_green_bits[third][b] = i % 3 == 0 ? 0x03 : i % 3 == 1 ? 0x0C : 0x00;
            thirds.blue_bits[third][b] = i % 3 == 2 ? 0x03 : 0x00;
        }
    }
    return thirds;
}();

// A level from its two code bits, at bits 0-1 (red, blue) or 2-3 (green).
constexpr std::array<std::uint8_t, 16> level_of = {0x00, 0x55, 0xAA, 0xFF, 0x55, 0, 0, 0,
                                                   0xAA, 0, 0, 0, 0xFF, 0, 0, 0};

__attribute__((target("avx2"))) inline __m256i broadcast_16(const std::uint8_t* bytes) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

__attribute__((target("avx2"))) inline __m256i load_32(const std::uint8_t* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

// Exchanges the bits of `high` selected by `mask` with the bits of `low`
// `shift` places above them. The 16-bit shifts carry bits across bytes only
// into bits the mask drops.
template <int shift>
__attribute__((target("avx2"))) inline void swap_bits(__m256i& high, __m256i& low, __m256i mask) {
    const __m256i t = _mm256_and_si256(_mm256_xor_si256(_mm256_srli_epi16(low, shift), high), mask);
    high = _mm256_xor_si256(high, t);
    low = _mm256_xor_si256(low, _mm256_slli_epi16(t, shift));
}

__attribute__((target("avx2"))) void convert_avx2(const EgaCard& card, const Colours& colours,
                                                  std::uint8_t* out) {
    std::array<std::uint8_t, 16> codes;
    for (int c = 0; c < 16; ++c) {
        codes[c] = static_cast<std::uint8_t>(colours[c].red / 0x55 | colours[c].green / 0x55 << 2 |
                                             colours[c].blue / 0x55 << 4);
    }
    const __m256i code_of = broadcast_16(codes.data());
    const __m256i level = broadcast_16(level_of.data());
    __m256i pixel_at[3], red_green_at[3], blue_at[3];
    for (int third = 0; third < 3; ++third) {
        pixel_at[third] = broadcast_16(rgb_thirds.pixel[third].data());
        red_green_at[third] = broadcast_16(rgb_thirds.red_green_bits[third].data());
        blue_at[third] = broadcast_16(rgb_thirds.blue_bits[third].data());
    }
    const __m256i alternate_bits = _mm256_set1_epi8(0x55);
    const __m256i alternate_pairs = _mm256_set1_epi8(0x33);
    const __m256i low_nibble = _mm256_set1_epi8(0x0F);

    for (int first = 0; first < byte_columns; first += avx2_columns) {
        __m256i p0 = load_32(card.planes[0].data() + first);
        __m256i p1 = load_32(card.planes[1].data() + first);
        __m256i p2 = load_32(card.planes[2].data() + first);
        __m256i p3 = load_32(card.planes[3].data() + first);
        // Bit b of plane p is pixel 7 - b. After these, each nibble holds
        // planes 3..0 of one pixel: p3 has pixels 0 (high nibble) and 4 (low),
        // p2 pixels 1 and 5, p1 pixels 2 and 6, p0 pixels 3 and 7.
        swap_bits<1>(p1, p0, alternate_bits);
        swap_bits<1>(p3, p2, alternate_bits);
        swap_bits<2>(p3, p1, alternate_pairs);
        swap_bits<2>(p2, p0, alternate_pairs);

        // The unpacks work within each 128-bit lane: lane 0 holds columns
        // 0-15 of the 32, lane 1 columns 16-31. quads[q]: columns 4q to 4q+3,
        // four bytes each, high nibbles pixels 0-3, low nibbles pixels 4-7.
        const __m256i p32_low = _mm256_unpacklo_epi8(p3, p2), p32_high = _mm256_unpackhi_epi8(p3, p2);
        const __m256i p10_low = _mm256_unpacklo_epi8(p1, p0), p10_high = _mm256_unpackhi_epi8(p1, p0);
        const __m256i quads[4] = {
            _mm256_unpacklo_epi16(p32_low, p10_low), _mm256_unpackhi_epi16(p32_low, p10_low),
            _mm256_unpacklo_epi16(p32_high, p10_high), _mm256_unpackhi_epi16(p32_high, p10_high)};

        std::uint8_t* lane0 = out + static_cast<std::size_t>(first) * 24;
        std::uint8_t* lane1 = lane0 + 16 * 24;
        // Unrolled whole, so that the quads and the codes stay in registers
        // instead of going through the stack: a sixth less time.
#pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) {
            const __m256i left = _mm256_and_si256(_mm256_srli_epi16(quads[q], 4), low_nibble);
            const __m256i right = _mm256_and_si256(quads[q], low_nibble);
            // Columns 4q + 2h and 4q + 2h + 1, 16 colour numbers in pixel order.
            const __m256i sixteen[2] = {_mm256_unpacklo_epi32(left, right),
                                        _mm256_unpackhi_epi32(left, right)};
#pragma GCC unroll 2
            for (int h = 0; h < 2; ++h) {
                const __m256i code = _mm256_shuffle_epi8(code_of, sixteen[h]);
                const int at = 48 * (2 * q + h);
#pragma GCC unroll 3
                for (int third = 0; third < 3; ++third) {
                    const __m256i spread = _mm256_shuffle_epi8(code, pixel_at[third]);
                    const __m256i bits = _mm256_or_si256(
                        _mm256_and_si256(spread, red_green_at[third]),
                        _mm256_and_si256(_mm256_srli_epi16(spread, 4), blue_at[third]));
                    const __m256i rgb = _mm256_shuffle_epi8(level, bits);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(lane0 + at + 16 * third),
                                     _mm256_castsi256_si128(rgb));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(lane1 + at + 16 * third),
                                     _mm256_extracti128_si256(rgb, 1));
                }
            }
        }
    }
}

#endif

}  // namespace

void scan_out(const EgaCard& card, ScreenFrame& frame) {
    Colours colours;
    if (!prepare(card, frame, colours)) return;
    auto* out = reinterpret_cast<std::uint8_t*>(frame.pixels.data());
#ifdef QUILLMAR_SCAN_OUT_AVX2
    if (__builtin_cpu_supports("avx2")) {
        convert_avx2(card, colours, out);
        return;
    }
#endif
    convert_portable(card, colours, out);
}

void scan_out_portable(const EgaCard& card, ScreenFrame& frame) {
    Colours colours;
    if (prepare(card, frame, colours)) {
        convert_portable(card, colours, reinterpret_cast<std::uint8_t*>(frame.pixels.data()));
    }
}

}  // namespace quillmar
