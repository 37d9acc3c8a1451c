// Scan-out: the chunky screen that display memory keeps, through the palette
// into RGB. It runs on the whole screen after every key, so it converts 32
// pixels at a time by byte shuffles where the processor has AVX2, 64 at a
// time by byte permutes where it has AVX-512 VBMI, and otherwise 8 at a time
// through a table of pixel pairs.
#include "machine/scan_out.h"

#include <cstring>

#include "machine/processor_features.h"
#include "machine/scan_out_kernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define QUILLMAR_SCAN_OUT_AVX2 1
#include <immintrin.h>
#endif

namespace quillmar {

namespace {

static_assert(sizeof(Rgb) == 3, "frame rows are packed RGB triples");

std::uint8_t* frame_bytes(ScreenFrame& frame) { return reinterpret_cast<std::uint8_t*>(frame.pixels.data()); }

void chunky_to_rgb_plain(const ChunkyScreen& pixels, const ScreenColours& colours, ScreenFrame& frame) {
    // Two neighbouring pixels' RGB, indexed by their two colour numbers (left
    // one low), padded to 8 bytes so that one unaligned store writes both; the
    // next store overwrites the padding.
    std::array<std::array<std::uint8_t, 8>, 256> pairs;
    for (unsigned both = 0; both < 256; ++both) {
        const Rgb left = colours[both & 0x0F];
        const Rgb right = colours[both >> 4];
        pairs[both] = {left.red, left.green, left.blue, right.red, right.green, right.blue, 0, 0};
    }
    std::uint8_t* out = frame_bytes(frame);
    for (std::size_t first = 0; first < screen_pixels; first += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, pixels.data() + first, sizeof eight);
        // Colour numbers are below 16: bytes 0, 2, 4 and 6 now hold a pair each.
        eight |= eight >> 4;
        // The last pair is copied exactly, so nothing is written past the frame.
        std::memcpy(out + 0, pairs[eight & 0xFF].data(), 8);
        std::memcpy(out + 6, pairs[(eight >> 16) & 0xFF].data(), 8);
        std::memcpy(out + 12, pairs[(eight >> 32) & 0xFF].data(), 8);
        std::memcpy(out + 18, pairs[(eight >> 48) & 0xFF].data(), 6);
        out += 24;
    }
}


#ifdef QUILLMAR_SCAN_OUT_AVX2

// 32 pixels make 96 bytes of RGB, three vectors of 32. Each half of an output
// vector is 16 bytes of 5 or 6 pixels, and a byte shuffle stays within its
// half, so the halves take their pixels from sources loaded for them: the
// first 16 pixels in both halves, all 32, or the last 16 in both.
// 1. A shuffle spreads the pixels to the bytes of their components.
// 2. A shuffle through the 16 colours gives each byte its pixel's code of the
//    three component levels (0-3 for 00h, 55h, AAh, FFh): red in bits 0-1,
//    green in bits 2-3, blue in bits 4-5.
// 3. A mask keeps the code bits of the byte's own component, blue's taken
//    from a copy shifted down by 4, and a shuffle turns them into the level.
constexpr int block_pixels = 32;
static_assert(screen_pixels % block_pixels == 0);

// The first pixel of the block each half of output vector `vector` reads.
constexpr int source_pixel(int vector, int half) {
    return vector == 0 ? 0 : vector == 1 ? 16 * half : 16;
}

// For each output vector of a block: which byte of its source each byte
// takes, and which code bits give its level.
struct RgbShuffle {
    std::array<std::array<std::uint8_t, 32>, 3> source_byte, code_bits, high_code_bits;
};
constexpr RgbShuffle rgb_shuffle = [] {
    RgbShuffle bytes{};
    for (int vector = 0; vector < 3; ++vector) {
        for (int b = 0; b < 32; ++b) {
            const int i = vector * 32 + b;
            const int component = i % 3;
            bytes.source_byte[vector][b] = static_cast<std::uint8_t>(i / 3 - source_pixel(vector, b / 16));
            bytes.code_bits[vector][b] = component == 0 ? 0x03 : component == 1 ? 0x0C : 0x00;
            bytes.high_code_bits[vector][b] = component == 2 ? 0x03 : 0x00;
        }
    }
    return bytes;
}();

// A level from its two code bits, at bits 0-1 (red, blue) or 2-3 (green).
constexpr std::array<std::uint8_t, 16> level_of = {0x00, 0x55, 0xAA, 0xFF, 0x55, 0, 0, 0,
                                                   0xAA, 0, 0, 0, 0xFF, 0, 0, 0};

__attribute__((target("avx2"))) inline __m256i load_32(const std::uint8_t* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

__attribute__((target("avx2"))) inline __m256i load_16_twice(const std::uint8_t* bytes) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

__attribute__((target("avx2"))) void chunky_to_rgb_avx2(const ChunkyScreen& pixels, const ScreenColours& colours,
                                                        ScreenFrame& frame) {
    std::array<std::uint8_t, 16> codes;
    for (int c = 0; c < 16; ++c) {
        codes[c] = static_cast<std::uint8_t>(colours[c].red / 0x55 | colours[c].green / 0x55 << 2 |
                                             colours[c].blue / 0x55 << 4);
    }
    const __m256i code_of = load_16_twice(codes.data());
    const __m256i level = load_16_twice(level_of.data());
    // Shifted by multiplying: shifts compete with the shuffles for a unit.
    const __m256i shift_down_4 = _mm256_set1_epi16(1 << 12);
    __m256i source_byte[3], code_bits[3], high_code_bits[3];
    for (int vector = 0; vector < 3; ++vector) {
        source_byte[vector] = load_32(rgb_shuffle.source_byte[vector].data());
        code_bits[vector] = load_32(rgb_shuffle.code_bits[vector].data());
        high_code_bits[vector] = load_32(rgb_shuffle.high_code_bits[vector].data());
    }

    std::uint8_t* out = frame_bytes(frame);
    for (std::size_t first = 0; first < screen_pixels; first += block_pixels) {
        const std::uint8_t* const block = pixels.data() + first;
        const __m256i sources[3] = {load_16_twice(block), load_32(block), load_16_twice(block + 16)};
#pragma GCC unroll 3
        for (int vector = 0; vector < 3; ++vector) {
            const __m256i code = _mm256_shuffle_epi8(code_of, _mm256_shuffle_epi8(sources[vector], source_byte[vector]));
            const __m256i low = _mm256_and_si256(code, code_bits[vector]);
            const __m256i high = _mm256_and_si256(_mm256_mulhi_epu16(code, shift_down_4), high_code_bits[vector]);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * vector),
                                _mm256_shuffle_epi8(level, _mm256_or_si256(low, high)));
        }
        out += 3 * block_pixels;
    }
}

// 64 pixels make 192 bytes of RGB, three vectors of 64. A byte permute reaches
// across the whole vector, so each output byte takes two: one picks its pixel
// from the block, and, with the byte's component added as 16, 32 or 48, one
// picks its level from a table of the 16 colours' red, green and blue.
constexpr int wide_block_pixels = 64;
static_assert(screen_pixels % wide_block_pixels == 0);

struct WideRgbShuffle {
    std::array<std::array<std::uint8_t, 64>, 3> pixel, component;
};
constexpr WideRgbShuffle wide_rgb_shuffle = [] {
    WideRgbShuffle bytes{};
    for (int vector = 0; vector < 3; ++vector) {
        for (int b = 0; b < 64; ++b) {
            const int i = vector * 64 + b;
            bytes.pixel[vector][b] = static_cast<std::uint8_t>(i / 3);
            bytes.component[vector][b] = static_cast<std::uint8_t>(16 * (i % 3));
        }
    }
    return bytes;
}();

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline __m512i load_64(const std::uint8_t* bytes) {
    return _mm512_loadu_si512(bytes);
}

// The bytes of `table` that `index` picks. Through the zero-masking form with
// every lane kept, the same instruction: GCC 12's plain form starts from an
// undefined vector and warns of it wherever it is inlined.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline __m512i pick_bytes(__m512i index, __m512i table) {
    return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, index, table);
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void chunky_to_rgb_avx512vbmi(
    const ChunkyScreen& pixels, const ScreenColours& colours, ScreenFrame& frame) {
    // Bytes 48-63 are never picked: colour numbers are below 16.
    std::array<std::uint8_t, 64> levels{};
    for (int c = 0; c < 16; ++c) {
        levels[c] = colours[c].red;
        levels[16 + c] = colours[c].green;
        levels[32 + c] = colours[c].blue;
    }
    const __m512i level = load_64(levels.data());
    __m512i pixel[3], component[3];
    for (int vector = 0; vector < 3; ++vector) {
        pixel[vector] = load_64(wide_rgb_shuffle.pixel[vector].data());
        component[vector] = load_64(wide_rgb_shuffle.component[vector].data());
    }

    std::uint8_t* out = frame_bytes(frame);
    for (std::size_t first = 0; first < screen_pixels; first += wide_block_pixels) {
        const __m512i block = load_64(pixels.data() + first);
#pragma GCC unroll 3
        for (int vector = 0; vector < 3; ++vector) {
            const __m512i colour = pick_bytes(pixel[vector], block);
            _mm512_storeu_si512(out + 64 * vector, pick_bytes(_mm512_or_si512(colour, component[vector]), level));
        }
        out += 3 * wide_block_pixels;
    }
}

#endif

constexpr ScanOutKernel kernels[] = {
    {"plain", always, chunky_to_rgb_plain},
#ifdef QUILLMAR_SCAN_OUT_AVX2
    {"avx2", has_avx2, chunky_to_rgb_avx2},
    {"avx512vbmi", has_avx512vbmi, chunky_to_rgb_avx512vbmi},
#endif
};

ChunkyToRgb fastest_chunky_to_rgb() {
    static const ChunkyToRgb chosen = last_available(kernels);
    return chosen;
}

}  // namespace

std::span<const ScanOutKernel> scan_out_kernels() { return kernels; }

void scan_out(const EgaCard& card, ScreenFrame& frame) {
    if (!card.display_enabled()) {
        frame.pixels.fill(Rgb{});
        return;
    }
    const std::uint8_t enabled = card.attribute.color_plane_enable & 0x0F;
    ScreenColours colours;
    for (unsigned c = 0; c < 16; ++c) colours[c] = palette_rgb(card.attribute.palette[c & enabled]);
    fastest_chunky_to_rgb()(card.planes.chunky(), colours, frame);
}

}  // namespace quillmar
