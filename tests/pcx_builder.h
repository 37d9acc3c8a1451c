// Small PCX pictures made inside a test: a header with the fields the program
// reads, and run-length data encoded the usual way (runs within a plane-line).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <vector>

namespace quillmar::testing {

using Bytes = std::vector<std::uint8_t>;
using Colormap = std::array<std::array<std::uint8_t, 3>, 16>;

// The EGA's power-on colours, as the levels 00h, 55h, AAh, FFh.
inline constexpr Colormap ega_colours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}}};

// `size` bytes of every value, the same for the same seed.
inline Bytes random_data(std::uint32_t seed, std::size_t size) {
    std::mt19937 random(seed);
    Bytes data(size);
    for (std::uint8_t& byte : data) byte = static_cast<std::uint8_t>(random());
    return data;
}

inline Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline void put_word(Bytes& image, std::size_t offset, int value) {
    image[offset] = static_cast<std::uint8_t>(value & 0xFF);
    image[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Runs of up to 63 equal bytes; a lone byte of C0h or above is a run of one.
inline void encode_plane_line(const Bytes& line, Bytes& out) {
    for (std::size_t at = 0; at < line.size();) {
        std::size_t run = 1;
        while (at + run < line.size() && run < 63 && line[at + run] == line[at]) ++run;
        if (run > 1 || line[at] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(line[at]);
        at += run;
    }
}

// A width x height picture at (0, 0) whose pixel (x, y) has colour(x, y).
inline Bytes pcx_picture(int width, int height, const std::function<int(int, int)>& colour,
                         const Colormap& colormap = ega_colours) {
    const int bytes_per_line = (width + 7) / 8;
    Bytes image(128, 0);
    image[0] = 0x0A;
    image[1] = 5;
    image[2] = 1;
    image[3] = 1;
    put_word(image, 8, width - 1);
    put_word(image, 10, height - 1);
    for (std::size_t i = 0; i < 16; ++i) {
        for (std::size_t c = 0; c < 3; ++c) image[16 + 3 * i + c] = colormap[i][c];
    }
    image[65] = 4;
    put_word(image, 66, bytes_per_line);
    Bytes line(static_cast<std::size_t>(bytes_per_line));
    for (int y = 0; y < height; ++y) {
        for (int plane = 0; plane < 4; ++plane) {
            std::fill(line.begin(), line.end(), 0);
            for (int x = 0; x < width; ++x) {
                if ((colour(x, y) >> plane) & 1) line[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
            encode_plane_line(line, image);
        }
    }
    return image;
}

// The same picture packed: one plane of four bits a pixel, two pixels a
// byte, the left one in the high nibble.
inline Bytes pcx_packed_picture(int width, int height, const std::function<int(int, int)>& colour,
                                const Colormap& colormap = ega_colours) {
    Bytes image = pcx_picture(1, 1, [](int, int) { return 0; }, colormap);
    image.resize(128);
    const int bytes_per_line = (width + 1) / 2;
    image[3] = 4;
    image[65] = 1;
    put_word(image, 8, width - 1);
    put_word(image, 10, height - 1);
    put_word(image, 66, bytes_per_line);
    Bytes line(static_cast<std::size_t>(bytes_per_line));
    for (int y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), 0);
        for (int x = 0; x < width; ++x) {
            line[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>((colour(x, y) & 0x0F) << (x % 2 == 0 ? 4 : 0));
        }
        encode_plane_line(line, image);
    }
    return image;
}

// 16x2, one column of each colour: the least picture the editor opens, for
// the tests of what happens to its file.
inline Bytes small_picture() {
    return pcx_picture(16, 2, [](int x, int) { return x; });
}

// 640x350 of thin diagonal stripes in all 16 colours: so few equal neighbours
// that the data run to more than one window of the read buffer, and drawing
// them needs a refill read.
inline Bytes striped_picture() {
    return pcx_picture(640, 350, [](int x, int y) { return (x / 3 + y) % 16; });
}

}  // namespace quillmar::testing
