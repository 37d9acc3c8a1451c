// A file whose colour map is all zeros carries no palette: it is shown in the
// palette mode 10h sets, the title says so, and only a save writes that
// palette into it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_files.h"
#include "pcx_builder.h"
#include "program_harness.h"
#include "viewing_front_end.h"

namespace quillmar {
namespace {

using testing::Bytes;
using testing::Colormap;
using testing::ProgramHarness;
using testing::ViewingFrontEnd;

int stripes(int x, int /*y*/) { return x / 40 % 16; }

Bytes picture_with(const Colormap& colormap) { return testing::pcx_picture(64, 32, stripes, colormap); }

// Mode 10h's palette: colours 0 to 5 and 7 as they are, brown for 6, and
// the bright ones 38h to 3Fh.
constexpr std::array<std::uint8_t, 16> mode_palette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                       0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
constexpr const char no_palette_note[] = "no palette in the file: the default shown";

Bytes colormap_bytes(const Bytes& file) { return Bytes(file.begin() + 16, file.begin() + 64); }

TEST(NoPalette, IsShownInTheDefaultPaletteAndNothingIsWritten) {
    const Bytes picture = picture_with({});
    MemoryFiles files("pic.pcx", picture);
    ViewingFrontEnd front_end({keys::right, keys::tab, keys::tab});
    const testing::FinishedRun run = ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    ASSERT_EQ(run.exit_code, 0) << run.standard_error;
    for (const testing::Snapshot& frame : front_end.snapshots) EXPECT_EQ(frame.palette, mode_palette);
    // Not an edit: the title has no mark, and Esc quits without a question.
    EXPECT_EQ(front_end.titles[1], std::string("QUILLMAR - pic.pcx - ") + no_palette_note + " - b 01h #0000AA");
    EXPECT_EQ(files.writes(), 0);
    EXPECT_EQ(files.image(), picture);
}

TEST(NoPalette, ASaveWritesTheShownPalette) {
    MemoryFiles files("pic.pcx", picture_with({}));
    ViewingFrontEnd front_end({keys::space, keys::space, KeyCode{0x13, 0x1F}});
    ASSERT_EQ(ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run().exit_code, 0);
    Bytes expected;
    for (const auto& colour : testing::ega_colours) expected.insert(expected.end(), colour.begin(), colour.end());
    EXPECT_EQ(colormap_bytes(files.image()), expected);
    // Once saved, the file has a palette.
    EXPECT_NE(front_end.titles[2].find(no_palette_note), std::string::npos) << front_end.titles[2];
    EXPECT_EQ(front_end.titles[3].find(no_palette_note), std::string::npos) << front_end.titles[3];
}

// One byte that is not 0 makes it a palette, shown as the file holds it:
// every colour black but the one whose blue is 01h, which is black too.
TEST(NoPalette, OneByteNotZeroIsAPalette) {
    Colormap colormap{};
    colormap[15][2] = 0x01;
    MemoryFiles files("pic.pcx", picture_with(colormap));
    ViewingFrontEnd front_end(std::vector<InputEvent>{});
    ASSERT_EQ(ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run().exit_code, 0);
    EXPECT_EQ(front_end.snapshots.at(0).palette, (std::array<std::uint8_t, 16>{}));
    EXPECT_EQ(front_end.titles.at(0).find(no_palette_note), std::string::npos);
}

}  // namespace
}  // namespace quillmar
