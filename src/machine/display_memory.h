// The EGA's display memory: four 64 KiB bit planes, and beside them a chunky
// copy of the 640x350 screen they hold, one colour number a pixel. From the
// first time the copy is asked for, every store keeps it equal to the planes,
// so that the scan-out, which runs after every key, reads one byte a pixel
// instead of gathering a bit from each of four planes. Until then there is
// no copy to keep: a PC whose screen nobody shows (headless, without
// screenshots) does not pay for it. The copy covers the screen only, not the
// memory past it, which mode 10h does not show.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "machine/processor_features.h"
#include "machine/screen_size.h"

namespace quillmar {

inline constexpr std::size_t plane_size = 0x10000;
inline constexpr int plane_count = 4;

// Mode 10h shows the first 80 x 350 bytes of each plane, row by row, each
// byte 8 pixels with the most significant bit leftmost; plane p holds bit p
// of the pixels' colour numbers.
inline constexpr int screen_row_bytes = screen_width / 8;
inline constexpr std::size_t screen_bytes = std::size_t{screen_row_bytes} * screen_height;
inline constexpr std::size_t screen_pixels = std::size_t{screen_width} * screen_height;

using Plane = std::array<std::uint8_t, plane_size>;

// The 8 pixels of a plane byte as the bytes of a word, pixel k (bit 7 - k)
// in byte k, each 0 or 1.
inline constexpr std::array<std::uint64_t, 256> plane_byte_pixels = [] {
    std::array<std::uint64_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (unsigned pixel = 0; pixel < 8; ++pixel) {
            if ((byte >> (7 - pixel)) & 1) table[byte] |= std::uint64_t{1} << (8 * pixel);
        }
    }
    return table;
}();

// Colour numbers 0-15, row by row from the top left: pixel k of the byte at
// plane offset o is element 8 * o + k.
using ChunkyScreen = std::array<std::uint8_t, screen_pixels>;

class DisplayMemory {
public:
    DisplayMemory();
    DisplayMemory(const DisplayMemory& other) : DisplayMemory() { *this = other; }
    DisplayMemory& operator=(const DisplayMemory& other);

    const Plane& operator[](int plane) const { return planes_[plane]; }
    // Made from the planes the first time, kept by the stores from then on;
    // like the stores, for the PC's own thread only.
    const ChunkyScreen& chunky() const {
        if (!keeps_chunky_) make_chunky();
        return chunky_;
    }
    bool keeps_chunky() const { return keeps_chunky_; }

    void clear();
    void store(int plane, std::uint16_t offset, std::uint8_t byte);
    // `count` bytes into one plane, from `offset` up to at most the end of the
    // plane, each under `bit_mask`: the byte's bits where the mask has a 1,
    // the plane's own where it has a 0.
    void store_run(int plane, std::uint16_t offset, const std::uint8_t* data, std::size_t count,
                   std::uint8_t bit_mask);
    // Counts the writes other than put_pixels and xor_pixels: what a column
    // of text holds is known to whoever wrote it there only while this count
    // stands still.
    std::uint32_t other_writes() const { return other_writes_; }

    // A column of `rows` bytes, one a screen row from `offset` down, in all
    // four planes, for text: put_pixels gives the pixels whose bit is set in
    // `pixels[row]` the colour `colour` and the others colour 0; xor_pixels
    // combines those pixels' colour with `colour` by exclusive-or and leaves
    // the others. The column must end within the planes.
    template <std::size_t rows>
    void put_pixels(std::uint16_t offset, const std::array<std::uint8_t, rows>& pixels, std::uint8_t colour) {
        write_column(offset, pixels, colour, [](auto, auto value) { return value; });
    }
    template <std::size_t rows>
    void xor_pixels(std::uint16_t offset, const std::array<std::uint8_t, rows>& pixels, std::uint8_t colour) {
        write_column(offset, pixels, colour, [](auto old, auto value) { return old ^ value; });
    }

    // The chunky copy follows from the planes.
    friend bool operator==(const DisplayMemory& a, const DisplayMemory& b) {
        return std::equal(a.planes_.get(), a.planes_.get() + plane_count, b.planes_.get());
    }

private:
    // Inline, and with pointers and offsets worked out once, as the grid is
    // drawn again before every key, 96 cells of 14 rows. `combine(old, new)`
    // gives each plane byte and each chunky word from what it held and what
    // the pixels make of it.
    template <std::size_t rows, typename Combine>
    void write_column(std::uint16_t offset, const std::array<std::uint8_t, rows>& pixels, std::uint8_t colour,
                      Combine combine) {
        static_assert(rows > 0);
        untouched_ = false;
        const std::size_t last = offset + (rows - 1) * std::size_t{screen_row_bytes};
        assert(last < plane_size);
        // What each plane takes of a pixel row, settled first; locals, not an
        // array, as every byte stored could otherwise be taken to change them.
        const std::uint8_t in_plane0 = (colour & 1) != 0 ? 0xFF : 0x00;
        const std::uint8_t in_plane1 = (colour & 2) != 0 ? 0xFF : 0x00;
        const std::uint8_t in_plane2 = (colour & 4) != 0 ? 0xFF : 0x00;
        const std::uint8_t in_plane3 = (colour & 8) != 0 ? 0xFF : 0x00;
        const std::uint64_t colour_number = colour & 0x0F;
        std::uint8_t* const plane0 = planes_[0].data() + offset;
        std::uint8_t* const plane1 = planes_[1].data() + offset;
        std::uint8_t* const plane2 = planes_[2].data() + offset;
        std::uint8_t* const plane3 = planes_[3].data() + offset;
        std::uint8_t* const eights = chunky_.data() + 8 * std::size_t{offset};
        const auto write_row = [&](std::size_t row, bool shown) {
            const std::size_t down = row * screen_row_bytes;
            const std::uint8_t ink = pixels[row];
            plane0[down] = static_cast<std::uint8_t>(combine(plane0[down], ink & in_plane0));
            plane1[down] = static_cast<std::uint8_t>(combine(plane1[down], ink & in_plane1));
            plane2[down] = static_cast<std::uint8_t>(combine(plane2[down], ink & in_plane2));
            plane3[down] = static_cast<std::uint8_t>(combine(plane3[down], ink & in_plane3));
            if (!shown) return;
            // Each pixel's byte is 0 or 1, so the product is 0 or the colour.
            std::uint64_t eight;
            std::memcpy(&eight, eights + 8 * down, sizeof eight);
            eight = combine(eight, plane_byte_pixels[ink] * colour_number);
            std::memcpy(eights + 8 * down, &eight, sizeof eight);
        };
        if (!keeps_chunky_) {
#pragma GCC unroll 16
            for (std::size_t row = 0; row < rows; ++row) write_row(row, false);
        } else if (last < screen_bytes) {
#pragma GCC unroll 16
            for (std::size_t row = 0; row < rows; ++row) write_row(row, true);
        } else {
            for (std::size_t row = 0; row < rows; ++row) {
                write_row(row, offset + row * screen_row_bytes < screen_bytes);
            }
        }
    }

    // Inline, as the scan-out is also built into the window module, which has
    // nothing of the card but its headers.
    void make_chunky() const {
        for (std::size_t offset = 0; offset < screen_bytes; ++offset) {
            const std::uint64_t eight = plane_byte_pixels[planes_[0][offset]] |
                                        plane_byte_pixels[planes_[1][offset]] << 1 |
                                        plane_byte_pixels[planes_[2][offset]] << 2 |
                                        plane_byte_pixels[planes_[3][offset]] << 3;
            std::memcpy(chunky_.data() + 8 * offset, &eight, sizeof eight);
        }
        keeps_chunky_ = true;
    }

    struct Release {
        void operator()(Plane* planes) const { std::free(planes); }
    };
    // From calloc, whose fresh pages are zero without being written: a page
    // the program never draws on is never touched, and the mode set's clear
    // of memory nothing has written yet is left out.
    std::unique_ptr<Plane[], Release> planes_;
    bool untouched_ = true;
    std::uint32_t other_writes_ = 0;
    // Not initialised: make_chunky writes all of it before it is read, and a
    // copy that is never made never touches its pages.
    mutable bool keeps_chunky_ = false;
    alignas(32) mutable ChunkyScreen chunky_;
};

// Copies bit 7 - k of each of `count` plane bytes into bit `plane` of pixel
// k of that byte's 8 pixels, leaving their other bits.
using PlaneToChunky = void (*)(const std::uint8_t* bytes, std::size_t count, int plane,
                               std::uint8_t* pixels);

using PlaneToChunkyKernel = Kernel<PlaneToChunky>;

// Every kernel built in, the plain one first; stores use the last one the
// processor has, chosen once.
std::span<const PlaneToChunkyKernel> plane_to_chunky_kernels();

}  // namespace quillmar
