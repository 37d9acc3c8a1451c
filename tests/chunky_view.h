// The chunky copy of the screen that display memory keeps, checked against
// the planes themselves, pixel by pixel by the rule of mode 10h: pixel x of a
// row is bit 7 - x % 8 of byte x / 8, and plane p gives bit p of its colour.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "machine/display_memory.h"

namespace quillmar::testing {

inline int planes_colour(const DisplayMemory& memory, int x, int y) {
    const int offset = y * 80 + x / 8;
    int colour = 0;
    for (int p = 0; p < 4; ++p) colour |= ((memory[p][offset] >> (7 - x % 8)) & 1) << p;
    return colour;
}

// Whether the chunky copy the stores kept equals the planes. A copy first
// asked for now would be made from the planes and show nothing of the stores.
inline ::testing::AssertionResult chunky_matches_planes(const DisplayMemory& memory) {
    if (!memory.keeps_chunky()) return ::testing::AssertionFailure() << "no chunky copy was kept";
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            const int chunky = memory.chunky()[y * 640 + x];
            const int planes = planes_colour(memory, x, y);
            if (chunky != planes) {
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is colour " << chunky
                                                     << " in the chunky copy, " << planes << " in the planes";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Sets every byte of the four planes to `byte_at(plane, offset)`.
template <typename ByteAt>
void fill_planes(DisplayMemory& memory, ByteAt byte_at) {
    for (int p = 0; p < 4; ++p) {
        for (std::size_t offset = 0; offset < plane_size; ++offset) {
            memory.store(p, static_cast<std::uint16_t>(offset), static_cast<std::uint8_t>(byte_at(p, offset)));
        }
    }
}

}  // namespace quillmar::testing
