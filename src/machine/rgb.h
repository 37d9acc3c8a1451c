// How the EGA turns a 6-bit palette register value into a colour on the
// monitor: each of red, green and blue has a low-intensity bit worth 55h and a
// high-intensity bit worth AAh, so a component is 00h, 55h, AAh or FFh.
#pragma once

#include <cstdint>

namespace quillmar {

// No default values: a frame's 224,000 of them are written by the scan-out,
// not first by a constructor. Rgb{} is black.
struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// Bits 5..0 of `value` are r g b R G B; component = 55h * low bit + AAh * high bit.
constexpr Rgb palette_rgb(std::uint8_t value) {
    auto component = [value](int low_bit, int high_bit) {
        return static_cast<std::uint8_t>(0x55 * ((value >> low_bit) & 1) +
                                         0xAA * ((value >> high_bit) & 1));
    };
    return {component(5, 2), component(4, 1), component(3, 0)};
}

}  // namespace quillmar
