#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "machine/rgb.h"

namespace quillmar {
namespace {

// The monitor's four levels of a component, indexed by (high bit << 1) | low bit.
constexpr std::uint8_t level[4] = {0x00, 0x55, 0xAA, 0xFF};

class PaletteRgbTest : public ::testing::TestWithParam<int> {};

TEST_P(PaletteRgbTest, EachComponentIsTheLevelOfItsTwoBits) {
    const int value = GetParam();
    const int r = (value >> 5) & 1, g = (value >> 4) & 1, b = (value >> 3) & 1;
    const int R = (value >> 2) & 1, G = (value >> 1) & 1, B = value & 1;
    const Rgb expected{level[R << 1 | r], level[G << 1 | g], level[B << 1 | b]};
    EXPECT_EQ(palette_rgb(static_cast<std::uint8_t>(value)), expected);
}

INSTANTIATE_TEST_SUITE_P(AllValues, PaletteRgbTest, ::testing::Range(0, 64),
                         [](const auto& info) {
                             char name[8];
                             std::snprintf(name, sizeof name, "v%02Xh", info.param);
                             return std::string(name);
                         });

// The colours everyone knows from the default palette.
static_assert(palette_rgb(0x14) == Rgb{0xAA, 0x55, 0x00});  // brown
static_assert(palette_rgb(0x07) == Rgb{0xAA, 0xAA, 0xAA});  // light grey
static_assert(palette_rgb(0x38) == Rgb{0x55, 0x55, 0x55});  // dark grey
static_assert(palette_rgb(0x3F) == Rgb{0xFF, 0xFF, 0xFF});  // white

}  // namespace
}  // namespace quillmar
