#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "chunky_view.h"
#include "machine/display_memory.h"

namespace quillmar {

// Test parameters show the kernel's name.
static void PrintTo(const PlaneToChunkyKernel& kernel, std::ostream* out) { *out << kernel.name; }

namespace {

// --- The kernels that copy a run of one plane into the chunky screen ------------

struct RunCase {
    const char* name;
    std::size_t count;
    int plane;
};

std::ostream& operator<<(std::ostream& out, const RunCase& c) { return out << c.name; }

class PlaneToChunkyTest : public ::testing::TestWithParam<std::tuple<PlaneToChunkyKernel, RunCase>> {};

// Pixels before and after the run, which no kernel may touch.
constexpr std::size_t guard = 64;

TEST_P(PlaneToChunkyTest, SetsThePlanesBitOfEveryPixelOfTheRunAndNothingElse) {
    const auto& [kernel, c] = GetParam();
    if (!kernel.available()) GTEST_SKIP() << "this processor lacks " << kernel.name;
    std::uint32_t noise = 2024u + static_cast<std::uint32_t>(c.count);
    auto next = [&noise] {
        noise = noise * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(noise >> 16);
    };
    std::vector<std::uint8_t> bytes(c.count);
    for (auto& byte : bytes) byte = next();
    // Any bits, not only colour numbers: the other bits must stay as they are.
    std::vector<std::uint8_t> pixels(guard + 8 * c.count + guard);
    for (auto& pixel : pixels) pixel = next();
    std::vector<std::uint8_t> expected = pixels;
    for (std::size_t i = 0; i < 8 * c.count; ++i) {
        const int bit = (bytes[i / 8] >> (7 - i % 8)) & 1;
        std::uint8_t& pixel = expected[guard + i];
        pixel = static_cast<std::uint8_t>((pixel & ~(1 << c.plane)) | bit << c.plane);
    }

    kernel.run(bytes.data(), c.count, c.plane, pixels.data() + guard);

    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] != expected[i]) {
            ADD_FAILURE() << "pixel " << static_cast<long>(i) - static_cast<long>(guard) << " is "
                          << int(pixels[i]) << " instead of " << int(expected[i]);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kernels, PlaneToChunkyTest,
    ::testing::Combine(::testing::ValuesIn(plane_to_chunky_kernels().begin(), plane_to_chunky_kernels().end()),
                       ::testing::Values(RunCase{"no_bytes", 0, 0},
                                         RunCase{"one_byte", 1, 3},
                                         RunCase{"fifteen_bytes", 15, 1},
                                         RunCase{"one_block", 16, 2},
                                         RunCase{"one_block_and_a_byte", 17, 0},
                                         RunCase{"a_middle_of_a_row", 78, 3},
                                         RunCase{"a_whole_plane_of_screen", 28000, 1})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// --- The chunky copy ----------------------------------------------------------------

// Until it is first asked for, no copy is kept; then it is made from the
// planes, and the stores keep it from there on.
TEST(DisplayMemoryChunky, IsMadeFromThePlanesWhenFirstAskedForAndKeptFromThen) {
    auto memory = std::make_unique<DisplayMemory>();
    testing::fill_planes(*memory, [](int p, std::size_t i) { return (i * 131 + (i >> 7) * 17) ^ (p * 0x5B); });
    EXPECT_FALSE(memory->keeps_chunky());

    (void)memory->chunky();

    EXPECT_TRUE(testing::chunky_matches_planes(*memory));
    const std::uint8_t bytes[20] = {0xFF, 0x00, 0xA5, 0x5A, 0x81, 0x7E, 0x3C, 0xC3, 0x0F, 0xF0,
                                    0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF1, 0x23, 0x45};
    memory->store_run(2, 1000, bytes, sizeof bytes, 0xFF);
    memory->store(0, 5, 0x99);
    EXPECT_TRUE(testing::chunky_matches_planes(*memory));
    memory->clear();
    memory->store_run(1, 27990, bytes, sizeof bytes, 0x3C);
    EXPECT_TRUE(testing::chunky_matches_planes(*memory));
}

// --- Text columns -----------------------------------------------------------------

// A column of text running off the bottom of the screen: the planes take
// all of it, the chunky copy the rows it has, and nothing past them.
TEST(DisplayMemoryText, PastTheScreenReachesThePlanesOnly) {
    auto memory = std::make_unique<DisplayMemory>();
    (void)memory->chunky();
    const std::array<std::uint8_t, 4> ink = {0xFF, 0x81, 0x3C, 0xF0};
    const int first = 348 * 80 + 5;

    memory->put_pixels(static_cast<std::uint16_t>(first), ink, 0x0B);

    EXPECT_TRUE(testing::chunky_matches_planes(*memory));
    for (int row = 0; row < 4; ++row) {
        for (int p = 0; p < 4; ++p) {
            const std::uint8_t in_plane = (0x0B >> p) & 1 ? 0xFF : 0x00;
            EXPECT_EQ((*memory)[p][first + row * 80], ink[row] & in_plane) << "row " << row << ", plane " << p;
        }
    }

    memory->xor_pixels(static_cast<std::uint16_t>(first), ink, 0x0B);

    EXPECT_TRUE(*memory == *std::make_unique<DisplayMemory>()) << "the exclusive-or did not undo the column";
}

}  // namespace
}  // namespace quillmar
