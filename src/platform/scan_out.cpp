// Scan-out: the four planes of the 640x350 screen through the palette into
// RGB. It runs on the whole screen after every key, so it works on byte
// columns through tables, never pixel by pixel, where the processor has
// AVX2 on 16 byte columns at once, and in two threads, half the screen each.
// This file is also built into the window module, so it uses nothing of the
// card but its data.
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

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

// Each conversion takes the byte columns [begin, end) of the screen, whole
// rows of 16, into the frame at `out`.
void convert_portable(const EgaCard& card, const Colours& colours, std::uint8_t* out, int begin, int end) {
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
    out += static_cast<std::size_t>(begin) * 24;
    for (int column = begin; column < end; ++column) {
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

// 16 byte columns (128 pixels) at a time, in 128-bit vectors: the Zen
// processors we run on split 256-bit ones in two anyway, and the halves then
// need extracting before their stores. What bounds the speed is the unit
// that does the shuffles, the shifts and the stores, so the steps keep their
// count down and shift by multiplying, which another unit does:
// 1. Planar to chunky: two rounds of bit swaps between plane pairs turn the
//    four plane bytes of a column into four bytes of two colour numbers each;
//    unpacks then give vectors of 16 pixels in order, one colour number a
//    byte.
// 2. A shuffle through the 16 colours gives each pixel a code of its three
//    component levels (0-3: 00h, 55h, AAh, FFh), red in bits 0-1, green in
//    bits 2-3, blue in bits 4-5; a copy shifted by 4 has blue in bits 0-1.
//    Interleaved, code and copy make sources of 8 pixels, two bytes a pixel,
//    each enough for the 16 bytes of a third of the 48 bytes of RGB.
// 3. Per third, a shuffle spreads the codes to the bytes, a mask keeps the
//    byte's component, and a shuffle turns the code into its level.

constexpr int vector_columns = 16;
static_assert(byte_columns % vector_columns == 0);

// The first pixel of each third's source: the thirds begin in pixels 0, 5
// and 10 and end in pixels 5, 10 and 15; the middle source is cut from the
// other two.
constexpr std::array<int, 3> source_pixel = {0, 5, 8};

// Per 16-byte third of the 48 bytes of 16 pixels: which source byte each
// byte takes, and which code bits give its level.
struct RgbThirds {
    std::array<std::array<std::uint8_t, 16>, 3> source_byte, code_bits;
};
constexpr RgbThirds rgb_thirds = [] {
    RgbThirds thirds{};
    for (int third = 0; third < 3; ++third) {
        for (int b = 0; b < 16; ++b) {
            const int i = third * 16 + b;
            const int component = i % 3;
            thirds.source_byte[third][b] =
                static_cast<std::uint8_t>(2 * (i / 3 - source_pixel[third]) + (component == 2 ? 1 : 0));
            thirds.code_bits[third][b] = component == 1 ? 0x0C : 0x03;
        }
    }
    return thirds;
}();

// A level from its two code bits, at bits 0-1 (red, blue) or 2-3 (green).
constexpr std::array<std::uint8_t, 16> level_of = {0x00, 0x55, 0xAA, 0xFF, 0x55, 0, 0, 0,
                                                   0xAA, 0, 0, 0, 0xFF, 0, 0, 0};

__attribute__((target("avx2"))) inline __m128i load_16(const std::uint8_t* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// Shifts 16-bit words right as the high half of a product.
template <int shift>
__attribute__((target("avx2"))) inline __m128i shift_right(__m128i words) {
    return _mm_mulhi_epu16(words, _mm_set1_epi16(static_cast<short>(1 << (16 - shift))));
}

// Exchanges the bits of `high` selected by `mask` with the bits of `low`
// `shift` places above them. The right shift carries bits across bytes only
// into bits the mask drops.
template <int shift>
__attribute__((target("avx2"))) inline void swap_bits(__m128i& high, __m128i& low, __m128i mask) {
    const __m128i t = _mm_and_si128(_mm_xor_si128(shift_right<shift>(low), high), mask);
    high = _mm_xor_si128(high, t);
    low = _mm_xor_si128(low, _mm_mullo_epi16(t, _mm_set1_epi16(1 << shift)));
}

__attribute__((target("avx2"))) void convert_avx2(const EgaCard& card, const Colours& colours,
                                                  std::uint8_t* out, int begin, int end) {
    std::array<std::uint8_t, 16> codes;
    for (int c = 0; c < 16; ++c) {
        codes[c] = static_cast<std::uint8_t>(colours[c].red / 0x55 | colours[c].green / 0x55 << 2 |
                                             colours[c].blue / 0x55 << 4);
    }
    const __m128i code_of = load_16(codes.data());
    const __m128i level = load_16(level_of.data());
    __m128i source_byte[3], code_bits[3];
    for (int third = 0; third < 3; ++third) {
        source_byte[third] = load_16(rgb_thirds.source_byte[third].data());
        code_bits[third] = load_16(rgb_thirds.code_bits[third].data());
    }
    const __m128i alternate_bits = _mm_set1_epi8(0x55);
    const __m128i alternate_pairs = _mm_set1_epi8(0x33);
    const __m128i low_nibble = _mm_set1_epi8(0x0F);

    for (int first = begin; first < end; first += vector_columns) {
        __m128i p0 = load_16(card.planes[0].data() + first);
        __m128i p1 = load_16(card.planes[1].data() + first);
        __m128i p2 = load_16(card.planes[2].data() + first);
        __m128i p3 = load_16(card.planes[3].data() + first);
        // Bit b of plane p is pixel 7 - b. After these, each nibble holds
        // planes 3..0 of one pixel: p3 has pixels 0 (high nibble) and 4 (low),
        // p2 pixels 1 and 5, p1 pixels 2 and 6, p0 pixels 3 and 7.
        swap_bits<1>(p1, p0, alternate_bits);
        swap_bits<1>(p3, p2, alternate_bits);
        swap_bits<2>(p3, p1, alternate_pairs);
        swap_bits<2>(p2, p0, alternate_pairs);

        // quads[q]: columns 4q to 4q+3, four bytes each, high nibbles pixels
        // 0-3, low nibbles pixels 4-7.
        const __m128i p32_low = _mm_unpacklo_epi8(p3, p2), p32_high = _mm_unpackhi_epi8(p3, p2);
        const __m128i p10_low = _mm_unpacklo_epi8(p1, p0), p10_high = _mm_unpackhi_epi8(p1, p0);
        const __m128i quads[4] = {_mm_unpacklo_epi16(p32_low, p10_low), _mm_unpackhi_epi16(p32_low, p10_low),
                                  _mm_unpacklo_epi16(p32_high, p10_high),
                                  _mm_unpackhi_epi16(p32_high, p10_high)};

        std::uint8_t* columns_out = out + static_cast<std::size_t>(first) * 24;
#pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) {
            const __m128i left = _mm_and_si128(shift_right<4>(quads[q]), low_nibble);
            const __m128i right = _mm_and_si128(quads[q], low_nibble);
            // Columns 4q + 2h and 4q + 2h + 1, 16 colour numbers in pixel order.
            const __m128i sixteen[2] = {_mm_unpacklo_epi32(left, right), _mm_unpackhi_epi32(left, right)};
#pragma GCC unroll 2
            for (int h = 0; h < 2; ++h) {
                const __m128i code = _mm_shuffle_epi8(code_of, sixteen[h]);
                // Bits 4-7 of the copy are the next pixel's: the masks drop them.
                const __m128i blue = shift_right<4>(code);
                const __m128i low = _mm_unpacklo_epi8(code, blue);
                const __m128i high = _mm_unpackhi_epi8(code, blue);
                const __m128i sources[3] = {low, _mm_alignr_epi8(high, low, 10), high};
                std::uint8_t* at = columns_out + 48 * (2 * q + h);
#pragma GCC unroll 3
                for (int third = 0; third < 3; ++third) {
                    const __m128i codes = _mm_and_si128(_mm_shuffle_epi8(sources[third], source_byte[third]),
                                                        code_bits[third]);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16 * third),
                                     _mm_shuffle_epi8(level, codes));
                }
            }
        }
    }
}

#endif

using Convert = void (*)(const EgaCard&, const Colours&, std::uint8_t*, int, int);

// The lower half of the screen goes to a second thread while the caller
// converts the upper half: a frame then takes half the time. Whichever of the
// two comes to the lower half first converts it, so a worker that has not yet
// woken (it sleeps when no frame came for a while) costs nothing but the
// wake-up call, and where no thread can be had the caller converts both.
// One frame at a time, whoever calls: scan_out returns only when both halves
// are in the frame.
class LowerHalf {
public:
    LowerHalf() {
        try {
            thread_ = std::thread([this] { work(); });
        } catch (const std::system_error&) {
        }
    }
    LowerHalf(const LowerHalf&) = delete;
    LowerHalf& operator=(const LowerHalf&) = delete;
    ~LowerHalf() {
        stopping_.store(true, std::memory_order_relaxed);
        posted_.fetch_add(1, std::memory_order_release);
        posted_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

    void convert(Convert convert, const EgaCard& card, const Colours& colours, std::uint8_t* out) {
        const std::lock_guard<std::mutex> one_frame_at_a_time(caller_);
        job_ = {convert, &card, &colours, out};
        const unsigned job = posted_.load(std::memory_order_relaxed) + 1;
        posted_.store(job, std::memory_order_release);
        posted_.notify_one();
        convert(card, colours, out, 0, half);
        unsigned before = job - 1;
        if (taken_.compare_exchange_strong(before, job, std::memory_order_acq_rel)) {
            convert(card, colours, out, half, byte_columns);
        } else {
            while (done_.load(std::memory_order_acquire) != job) pause();
        }
    }

private:
    static constexpr int half = byte_columns / 2;
    static_assert(half % 16 == 0, "the vector conversion takes 16 columns at a time");

    struct Job {
        Convert convert;
        const EgaCard* card;
        const Colours* colours;
        std::uint8_t* out;
    };

    static void pause() {
#ifdef QUILLMAR_SCAN_OUT_AVX2
        _mm_pause();
#endif
    }

    // Keys come in bursts (a held key repeats): between two frames of a
    // burst the worker stays awake, after a millisecond without one it sleeps.
    void work() {
        unsigned seen = 0;
        for (;;) {
            const auto since = std::chrono::steady_clock::now();
            unsigned job;
            for (int spins = 0; (job = posted_.load(std::memory_order_acquire)) == seen; ++spins) {
                if (spins % 64 != 0 || std::chrono::steady_clock::now() - since < std::chrono::milliseconds(1)) {
                    pause();
                } else {
                    posted_.wait(seen, std::memory_order_acquire);
                }
            }
            if (stopping_.load(std::memory_order_relaxed)) return;
            seen = job;
            unsigned before = job - 1;
            if (taken_.compare_exchange_strong(before, job, std::memory_order_acq_rel)) {
                job_.convert(*job_.card, *job_.colours, job_.out, half, byte_columns);
                done_.store(job, std::memory_order_release);
            }
        }
    }

    std::mutex caller_;
    Job job_{};
    std::atomic<unsigned> posted_{0}, taken_{0}, done_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace

void scan_out(const EgaCard& card, ScreenFrame& frame) {
    Colours colours;
    if (!prepare(card, frame, colours)) return;
    auto* out = reinterpret_cast<std::uint8_t*>(frame.pixels.data());
    Convert convert = convert_portable;
#ifdef QUILLMAR_SCAN_OUT_AVX2
    if (__builtin_cpu_supports("avx2")) convert = convert_avx2;
#endif
    static LowerHalf lower_half;
    lower_half.convert(convert, card, colours, out);
}

void scan_out_portable(const EgaCard& card, ScreenFrame& frame) {
    Colours colours;
    if (prepare(card, frame, colours)) {
        convert_portable(card, colours, reinterpret_cast<std::uint8_t*>(frame.pixels.data()), 0, byte_columns);
    }
}

}  // namespace quillmar
