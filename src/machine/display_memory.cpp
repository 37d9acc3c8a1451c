// The planes' stores and the chunky copy kept beside them. Drawing the
// picture stores a whole screen of plane bytes, a run of one plane at a time,
// so a run's bytes go into the chunky copy 16 at a time where the processor
// has AVX2.
#include "machine/display_memory.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

#include "machine/processor_features.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define QUILLMAR_DISPLAY_MEMORY_AVX2 1
#include <immintrin.h>
#endif

namespace quillmar {

namespace {

std::uint64_t load_pixels(const std::uint8_t* at) {
    std::uint64_t eight;
    std::memcpy(&eight, at, sizeof eight);
    return eight;
}

void store_pixels(std::uint8_t* at, std::uint64_t eight) { std::memcpy(at, &eight, sizeof eight); }

void plane_to_chunky_plain(const std::uint8_t* bytes, std::size_t count, int plane, std::uint8_t* pixels) {
    const std::uint64_t others = ~(0x0101010101010101u << plane);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* const at = pixels + 8 * i;
        store_pixels(at, (load_pixels(at) & others) | plane_byte_pixels[bytes[i]] << plane);
    }
}


#ifdef QUILLMAR_DISPLAY_MEMORY_AVX2

// 16 plane bytes at a time, as four vectors of 32 pixels: each byte repeated
// over its 8 pixels, each pixel's bit tested, and the result merged into the
// plane's bit of the pixels.
__attribute__((target("avx2"))) void plane_to_chunky_avx2(const std::uint8_t* bytes, std::size_t count,
                                                          int plane, std::uint8_t* pixels) {
    if (count < 16) {
        plane_to_chunky_plain(bytes, count, plane, pixels);
        return;
    }
    const __m256i bit_of_pixel = _mm256_set1_epi64x(0x0102040810204080);
    const __m256i plane_bit = _mm256_set1_epi8(static_cast<char>(1 << plane));
    const __m256i repeats[4] = {
        _mm256_setr_epi64x(0x0000000000000000, 0x0101010101010101, 0x0202020202020202, 0x0303030303030303),
        _mm256_setr_epi64x(0x0404040404040404, 0x0505050505050505, 0x0606060606060606, 0x0707070707070707),
        _mm256_setr_epi64x(0x0808080808080808, 0x0909090909090909, 0x0A0A0A0A0A0A0A0A, 0x0B0B0B0B0B0B0B0B),
        _mm256_setr_epi64x(0x0C0C0C0C0C0C0C0C, 0x0D0D0D0D0D0D0D0D, 0x0E0E0E0E0E0E0E0E, 0x0F0F0F0F0F0F0F0F)};
    for (std::size_t first = 0;; first += 16) {
        // The last block ends at the last byte, overlapping the one before it,
        // whose pixels it stores again unchanged.
        first = std::min(first, count - 16);
        // Both halves hold all 16 bytes, as the byte shuffle stays within halves.
        const __m256i sixteen =
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + first)));
#pragma GCC unroll 4
        for (int quarter = 0; quarter < 4; ++quarter) {
            const __m256i repeated = _mm256_shuffle_epi8(sixteen, repeats[quarter]);
            const __m256i set = _mm256_cmpeq_epi8(_mm256_and_si256(repeated, bit_of_pixel), bit_of_pixel);
            auto* const at = reinterpret_cast<__m256i*>(pixels + 8 * first + 32 * quarter);
            const __m256i old = _mm256_loadu_si256(at);
            _mm256_storeu_si256(at, _mm256_xor_si256(old, _mm256_and_si256(_mm256_xor_si256(old, set), plane_bit)));
        }
        if (first + 16 == count) return;
    }
}

#endif

constexpr PlaneToChunkyKernel kernels[] = {
    {"plain", always, plane_to_chunky_plain},
#ifdef QUILLMAR_DISPLAY_MEMORY_AVX2
    {"avx2", has_avx2, plane_to_chunky_avx2},
#endif
};

PlaneToChunky fastest_plane_to_chunky() {
    static const PlaneToChunky chosen = last_available(kernels);
    return chosen;
}

}  // namespace

std::span<const PlaneToChunkyKernel> plane_to_chunky_kernels() { return kernels; }

DisplayMemory::DisplayMemory() : planes_(static_cast<Plane*>(std::calloc(plane_count, sizeof(Plane)))) {
    // Out of memory ends the program as a failed new does.
    while (planes_ == nullptr) {
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
        planes_.reset(static_cast<Plane*>(std::calloc(plane_count, sizeof(Plane))));
    }
}

DisplayMemory& DisplayMemory::operator=(const DisplayMemory& other) {
    if (this == &other) return *this;
    std::copy(other.planes_.get(), other.planes_.get() + plane_count, planes_.get());
    untouched_ = other.untouched_;
    ++other_writes_;
    keeps_chunky_ = other.keeps_chunky_;
    if (keeps_chunky_) chunky_ = other.chunky_;
    return *this;
}

void DisplayMemory::clear() {
    ++other_writes_;
    if (untouched_) return;
    for (int plane = 0; plane < plane_count; ++plane) planes_[plane].fill(0);
    if (keeps_chunky_) chunky_.fill(0);
    untouched_ = true;
}

void DisplayMemory::store(int plane, std::uint16_t offset, std::uint8_t byte) {
    untouched_ = false;
    ++other_writes_;
    planes_[plane][offset] = byte;
    if (keeps_chunky_ && offset < screen_bytes) plane_to_chunky_plain(&byte, 1, plane, chunky_.data() + 8 * std::size_t{offset});
}

void DisplayMemory::store_run(int plane, std::uint16_t offset, const std::uint8_t* data, std::size_t count,
                              std::uint8_t bit_mask) {
    assert(offset + count <= plane_size);
    untouched_ = false;
    ++other_writes_;
    std::uint8_t* const at = planes_[plane].data() + offset;
    if (bit_mask == 0xFF && count > 1) {   // a single byte is stored, not copied
        std::memcpy(at, data, count);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            at[i] = static_cast<std::uint8_t>((data[i] & bit_mask) | (at[i] & ~bit_mask));
        }
    }
    if (!keeps_chunky_ || offset >= screen_bytes) return;
    const std::size_t shown = std::min(count, screen_bytes - offset);
    std::uint8_t* const pixels = chunky_.data() + 8 * std::size_t{offset};
    if (shown == 1) {
        plane_to_chunky_plain(at, 1, plane, pixels);
    } else {
        fastest_plane_to_chunky()(at, shown, plane, pixels);
    }
}

}  // namespace quillmar
