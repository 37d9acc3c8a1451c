// The fields of the 128-byte PCX header that the program uses, read from the
// start of ReadBuffer. Words are little-endian and signed. Version is not
// read: 16-colour files of every version (0, 2, 3, 5) are found in use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/picture_stream.h"

namespace quillmar {

inline constexpr std::size_t colormap_offset = 16;
inline constexpr std::size_t colormap_entries = 16;
inline constexpr std::size_t colormap_size = 3 * colormap_entries;   // red, green, blue each

class PictureHeader {
public:
    explicit PictureHeader(const ReadBuffer& buffer) : bytes_(buffer) {}

    std::uint8_t Manufacturer() const { return bytes_[0]; }
    std::uint8_t Encoding() const { return bytes_[2]; }
    std::uint8_t BitsPerPixel() const { return bytes_[3]; }
    std::int16_t Xmin() const { return word(4); }
    std::int16_t Ymin() const { return word(6); }
    std::int16_t Xmax() const { return word(8); }
    std::int16_t Ymax() const { return word(10); }
    const std::uint8_t* Colormap() const { return bytes_.data() + colormap_offset; }
    std::uint8_t NPlanes() const { return bytes_[65]; }
    std::int16_t BytesPerLine() const { return word(66); }

private:
    std::int16_t word(std::size_t offset) const {
        return static_cast<std::int16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
    }

    const ReadBuffer& bytes_;
};

}  // namespace quillmar
