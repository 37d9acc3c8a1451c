// The window's first size on desktops from 800x480 to 3840x2160, at one and
// two pixels to the desktop's unit, and the whole-number enlargement that is
// smoothed down to the screen.
#include <gtest/gtest.h>

#include <string>

#include "host/window/window_geometry.h"

namespace quillmar {
namespace {

// Checks two size calculations by table. The first takes a desktop's usable area and the window
// frame's size and gives the 4:3 size the window opens with. The second takes the size a picture
// is shown at and gives the whole-number enlargement it is scaled down from. Each has its own case
// type and parameterized test, and they share no state.
struct SizeCase {
    const char* name;
    PixelSize usable;
    PixelSize frame;
    PixelSize expected;
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c) { return out << c.name; }

class FirstWindowSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FirstWindowSizeTest, IsTheLargestThatFits) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(first_window_size(c.usable, c.frame), c.expected);
}

// The frame comes off first, then the largest whole multiple of 640x480 is taken: 3840x2160 less
// 16x48 leaves 3824x2112, room for four, so 2560x1920. Below one multiple the size is the largest
// 4:3 that fits, 784x432 giving 576x432, but not under 320x240 even when that overflows the
// desktop.
INSTANTIATE_TEST_SUITE_P(
    Desktops, FirstWindowSizeTest,
    ::testing::Values(
        SizeCase{"uhd", {3840, 2160}, {16, 48}, {2560, 1920}},
        SizeCase{"full_hd", {1920, 1080}, {16, 48}, {1280, 960}},
        SizeCase{"full_hd_under_a_panel", {1920, 1048}, {16, 48}, {1280, 960}},
        SizeCase{"sxga_too_narrow_for_two", {1280, 1024}, {16, 48}, {640, 480}},
        SizeCase{"xga", {1024, 768}, {16, 48}, {640, 480}},
        SizeCase{"exactly_one_with_its_frame", {656, 528}, {16, 48}, {640, 480}},
        SizeCase{"wide_and_low", {800, 480}, {16, 48}, {576, 432}},
        SizeCase{"narrow_and_tall", {600, 1024}, {16, 48}, {584, 438}},
        SizeCase{"no_frame", {800, 480}, {0, 0}, {640, 480}},
        SizeCase{"smaller_than_the_minimum", {300, 200}, {16, 48}, {320, 240}},
        SizeCase{"uhd_at_two_pixels_a_unit", {3840, 2160}, {32, 96}, {2560, 1920}},
        SizeCase{"wqxga_at_two_pixels_a_unit", {2560, 1600}, {32, 96}, {1920, 1440}}),
    [](const auto& info) { return std::string(info.param.name); });

struct EnlargedCase {
    const char* name;
    PixelSize shown;
    PixelSize expected;
};

std::ostream& operator<<(std::ostream& out, const EnlargedCase& c) { return out << c.name; }

class EnlargedPictureTest : public ::testing::TestWithParam<EnlargedCase> {};

TEST_P(EnlargedPictureTest, RepeatsEachPixelTheFewestWholeTimesThatCoverTheScreen) {
    const EnlargedCase& c = GetParam();
    EXPECT_EQ(enlarged_picture_size(c.shown), c.expected);
}

// Each axis of the 640x350 picture is rounded up by itself, and to at least one: 2880x2160 needs
// 4.5 by 6.2 repeats, so 5 by 7, or 3200x2450.
INSTANTIATE_TEST_SUITE_P(
    Screens, EnlargedPictureTest,
    ::testing::Values(
        EnlargedCase{"one_to_one", {640, 350}, {640, 350}},
        EnlargedCase{"scale_one", {640, 480}, {640, 700}},
        EnlargedCase{"scale_two", {1280, 960}, {1280, 1050}},
        EnlargedCase{"letterboxed_in_1100x700", {933, 700}, {1280, 700}},
        EnlargedCase{"uhd_fullscreen", {2880, 2160}, {3200, 2450}},
        EnlargedCase{"smaller_than_the_picture", {320, 240}, {640, 350}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
