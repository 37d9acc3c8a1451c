// Which files the program shows and edits: ZSoft PCX pictures of 16 colours
// with run-length encoded data, stored either as four planes of one bit a
// pixel (the EGA's own layout) or as one plane of four bits a pixel, two
// pixels a byte. Everything else is refused before anything is written, with
// a reason that says what the file is.
#pragma once

#include <array>

#include "picture/picture_header.h"

namespace quillmar {

enum class PixelLayout {
    planes,   // a row is four plane-lines of BytesPerLine bytes, plane 0 first
    packed,   // a row is BytesPerLine bytes, the left pixel in the high nibble
};

struct PictureFormat {
    std::array<char, 160> refusal{};   // empty when the picture can be edited

    bool editable() const { return refusal[0] == '\0'; }
};

// Reads Manufacturer, Encoding, NPlanes and BitsPerPixel.
PictureFormat identify_picture(const PictureHeader& header);

// The layout of a picture identify_picture accepted.
inline PixelLayout pixel_layout(const PictureHeader& header) {
    return header.NPlanes() == 1 && header.BitsPerPixel() == 4 ? PixelLayout::packed : PixelLayout::planes;
}

}  // namespace quillmar
