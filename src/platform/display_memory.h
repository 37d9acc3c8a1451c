// The EGA's display memory: four 64 KiB bit planes, and beside them a chunky
// copy of the 640x350 screen they hold, one colour number a pixel. Every
// store keeps the copy equal to the planes, so that the scan-out, which runs
// after every key, reads one byte a pixel instead of gathering a bit from
// each of four planes. The copy covers the screen only, not the memory past
// it, which mode 10h does not show.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quillmar {

inline constexpr std::size_t plane_size = 0x10000;
inline constexpr int plane_count = 4;

// Mode 10h shows the first 80 x 350 bytes of each plane, row by row, each
// byte 8 pixels with the most significant bit leftmost; plane p holds bit p
// of the pixels' colour numbers.
inline constexpr int screen_width = 640;
inline constexpr int screen_height = 350;
inline constexpr int screen_row_bytes = screen_width / 8;
inline constexpr std::size_t screen_bytes = std::size_t{screen_row_bytes} * screen_height;
inline constexpr std::size_t screen_pixels = std::size_t{screen_width} * screen_height;

using Plane = std::array<std::uint8_t, plane_size>;
// Colour numbers 0-15, row by row from the top left: pixel k of the byte at
// plane offset o is element 8 * o + k.
using ChunkyScreen = std::array<std::uint8_t, screen_pixels>;

class DisplayMemory {
public:
    const Plane& operator[](int plane) const { return planes_[plane]; }
    const ChunkyScreen& chunky() const { return chunky_; }

    void clear();
    void store(int plane, std::uint16_t offset, std::uint8_t byte);
    // `count` bytes into one plane, from `offset` up to at most the end of the
    // plane, each under `bit_mask`: the byte's bits where the mask has a 1,
    // the plane's own where it has a 0.
    void store_run(int plane, std::uint16_t offset, const std::uint8_t* data, std::size_t count,
                   std::uint8_t bit_mask);
    // A column of `rows` bytes, one a screen row from `offset` down, in all
    // four planes, for text: put_pixels gives the pixels whose bit is set in
    // `pixels[row]` the colour `colour` and the others colour 0; xor_pixels
    // combines those pixels' colour with `colour` by exclusive-or and leaves
    // the others.
    void put_pixels(std::uint16_t offset, const std::uint8_t* pixels, int rows, std::uint8_t colour);
    void xor_pixels(std::uint16_t offset, const std::uint8_t* pixels, int rows, std::uint8_t colour);

    friend bool operator==(const DisplayMemory&, const DisplayMemory&) = default;

private:
    std::array<Plane, plane_count> planes_{};
    alignas(32) ChunkyScreen chunky_{};
};

// Copies bit 7 - k of each of `count` plane bytes into bit `plane` of pixel
// k of that byte's 8 pixels, leaving their other bits.
using PlaneToChunky = void (*)(const std::uint8_t* bytes, std::size_t count, int plane,
                               std::uint8_t* pixels);

struct PlaneToChunkyKernel {
    const char* name;        // the instruction set it needs, or "plain"
    bool (*available)();     // whether this processor has it
    PlaneToChunky copy;
};

// Every kernel built in, the plain one first; stores use the last one the
// processor has, chosen once.
std::span<const PlaneToChunkyKernel> plane_to_chunky_kernels();

}  // namespace quillmar
