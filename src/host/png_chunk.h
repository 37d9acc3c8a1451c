// PNG chunks made whole at compile time: the length, the type, the data and
// the CRC-32 that readers check over the type and the data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillmar {

// The CRC of PNG and zlib (reflected, polynomial EDB88320). Bit by bit, as
// it runs only on the few bytes of a chunk known before the program runs.
constexpr std::uint32_t png_crc32(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

constexpr void store_big_endian(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

template <std::size_t DataSize>
constexpr std::array<std::uint8_t, DataSize + 12> png_chunk(const char (&type)[5],
                                                           const std::array<std::uint8_t, DataSize>& data) {
    std::array<std::uint8_t, DataSize + 12> chunk{};
    store_big_endian(chunk.data(), static_cast<std::uint32_t>(DataSize));
    for (std::size_t i = 0; i < 4; ++i) chunk[4 + i] = static_cast<std::uint8_t>(type[i]);
    for (std::size_t i = 0; i < DataSize; ++i) chunk[8 + i] = data[i];
    store_big_endian(chunk.data() + 8 + DataSize, png_crc32(chunk.data() + 4, 4 + DataSize));
    return chunk;
}

// pHYs: how many pixels make a unit along x and along y, and the unit, 0
// when it is no length and only the ratio of the two counts says anything.
constexpr std::array<std::uint8_t, 21> png_pixel_shape_chunk(std::uint32_t x_pixels_per_unit,
                                                             std::uint32_t y_pixels_per_unit) {
    std::array<std::uint8_t, 9> data{};
    store_big_endian(data.data(), x_pixels_per_unit);
    store_big_endian(data.data() + 4, y_pixels_per_unit);
    data[8] = 0;
    return png_chunk("pHYs", data);
}

}  // namespace quillmar
