// Which files are shown and edited: 16-colour PCX pictures of four planes of
// one bit or one plane of four bits, whatever their version. Everything else
// is refused with a line that says what the file is, and is never written,
// even when the keys go on to Enter.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "machine/key_code.h"
#include "support/memory_files.h"
#include "pcx_builder.h"
#include "program_harness.h"

namespace quillmar {
namespace {

using testing::Bytes;

// A small 16-colour picture with some of its header bytes changed.
std::function<Bytes()> picture_with(std::vector<std::pair<std::size_t, std::uint8_t>> bytes) {
    // The pairs are captured by value because the parameter is gone by the time the test calls
    // this function. Each call builds a fresh picture.
    return [bytes] {
        Bytes image = testing::pcx_picture(24, 8, [](int x, int y) { return (x + y) % 16; });
        // Only header bytes change. The data and the bytes-per-line word stay those of four planes
        // of one bit, (24 + 7) / 8 = 3 bytes a line, so as one plane of four bits a row holds 3
        // packed bytes, or 6 pixels. Offsets are not checked and must lie inside the image.
        for (const auto& [offset, value] : bytes) image[offset] = value;
        return image;
    };
}

// The layout bytes: 3 is BitsPerPixel, 65 NPlanes.
std::function<Bytes()> stored_as(std::uint8_t planes, std::uint8_t bits) { return picture_with({{65, planes}, {3, bits}}); }

// Five lines of 67 bytes make 335, longer than the 128-byte header, so the refusal cannot come
// from the file being too short.
Bytes text_file() {
    const std::string line = "These are the notes for the title picture, not the picture itself.\n";
    std::string text;
    for (int i = 0; i < 5; ++i) text += line;
    return Bytes(text.begin(), text.end());
}

// A picture with a version-control keyword line in front of it.
Bytes line_in_front() {
    const std::string line = "$Id: title.pcx,v 1.3 1994/03/02 11:20:07 art Exp $\n";
    Bytes image(line.begin(), line.end());
    const Bytes picture = stored_as(4, 1)();
    // The complete picture follows from offset 51, so byte 0 is the dollar sign and not the 0Ah a
    // PCX file starts with.
    image.insert(image.end(), picture.begin(), picture.end());
    return image;
}

struct FormatCase {
    std::string name;
    // Called in the test body, so a case holds a recipe rather than the bytes.
    std::function<Bytes()> contents;
    // Otherwise the exact text expected after the file name, without the closing newline.
    std::string refusal;   // empty: the picture is taken and Enter saves it
};

// GoogleTest finds this by argument-dependent lookup and names the case in its messages instead of
// dumping the object's bytes.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class PictureFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PictureFormatTest, IsTakenOrRefusedWithWhatTheFileIs) {
    const FormatCase& c = GetParam();
    const Bytes original = c.contents();
    MemoryFiles files("pic.pcx", original);

    // Taken and refused files get the same keys, so a count of zero writes below means that Enter
    // had no effect on a refused file.
    auto run = testing::ProgramHarness(files, {"pic.pcx"})
                   .keys({keys::space, keys::right, keys::space, keys::enter})
                   .run();

    // These two hold for both outcomes: the file is closed and the display is back in text mode.
    EXPECT_FALSE(files.is_open());
    EXPECT_EQ(run.pc->bios_video.current_mode(), text_mode_03h);
    if (c.refusal.empty()) {
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.standard_error, "");
        EXPECT_EQ(files.writes(), 1);
        return;
    }
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error, "quillmar: cannot open pic.pcx: " + c.refusal + "\n");
    EXPECT_EQ(files.writes(), 0);
    // The write count alone would not show changed contents, so the bytes are compared as well.
    EXPECT_EQ(files.image(), original);
}

// The ending shared by most layout refusals. Two planes of two bits also give 16 colours, so that
// case spells out its own.
const std::string only_16 = "; only 16-colour pictures can be edited";

// The expected wording follows planes times bits: 4 planes of 2 bits are 8 bits, hence 256
// colours, while 3 planes of 8 are named as 24-bit. Case names become part of the test names, so
// they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureFormatTest,
    ::testing::Values(
        FormatCase{"four_planes_of_1_bit", stored_as(4, 1), ""},
        FormatCase{"one_plane_of_4_bits", stored_as(1, 4), ""},
        FormatCase{"version_0", picture_with({{1, 0}}), ""},
        FormatCase{"version_2", picture_with({{1, 2}}), ""},
        FormatCase{"version_3", picture_with({{1, 3}}), ""},
        FormatCase{"version_unknown", picture_with({{1, 0x77}}), ""},
        FormatCase{"text_file", text_file, "not a PCX picture"},
        FormatCase{"random_bytes", [] { return testing::random_data(77, 300); }, "not a PCX picture"},
        FormatCase{"line_in_front", line_in_front, "not a PCX picture"},
        FormatCase{"encoding_0", picture_with({{2, 0}}), "its data use an unknown encoding (0)"},
        FormatCase{"encoding_2", picture_with({{2, 2}}), "its data use an unknown encoding (2)"},
        FormatCase{"one_plane_of_1_bit", stored_as(1, 1), "a 2-colour picture (1 plane of 1 bit)" + only_16},
        FormatCase{"one_plane_of_2_bits", stored_as(1, 2), "a 4-colour picture (1 plane of 2 bits)" + only_16},
        FormatCase{"one_plane_of_8_bits", stored_as(1, 8), "a 256-colour picture (1 plane of 8 bits)" + only_16},
        FormatCase{"two_planes_of_1_bit", stored_as(2, 1), "a 4-colour picture (2 planes of 1 bit)" + only_16},
        FormatCase{"three_planes_of_1_bit", stored_as(3, 1), "an 8-colour picture (3 planes of 1 bit)" + only_16},
        FormatCase{"three_planes_of_8_bits", stored_as(3, 8), "a 24-bit picture (3 planes of 8 bits)" + only_16},
        FormatCase{"four_planes_of_8_bits", stored_as(4, 8), "a 32-bit picture (4 planes of 8 bits)" + only_16},
        // The article as the number is spoken.
        FormatCase{"eleven_bits", stored_as(11, 1), "an 11-bit picture (11 planes of 1 bit)" + only_16},
        FormatCase{"eighteen_bits", stored_as(2, 9), "an 18-bit picture (2 planes of 9 bits)" + only_16},
        FormatCase{"eighty_bits", stored_as(10, 8), "an 80-bit picture (10 planes of 8 bits)" + only_16},
        FormatCase{"eight_hundred_bits", stored_as(100, 8), "an 800-bit picture (100 planes of 8 bits)" + only_16},
        FormatCase{"two_thousand_bits", stored_as(255, 8), "a 2040-bit picture (255 planes of 8 bits)" + only_16},
        FormatCase{"four_planes_of_2_bits", stored_as(4, 2), "a 256-colour picture (4 planes of 2 bits)" + only_16},
        FormatCase{"two_planes_of_2_bits", stored_as(2, 2),
                   "a 16-colour picture (2 planes of 2 bits); only 4 planes of 1 bit or 1 plane of 4 bits can be "
                   "edited"},
        FormatCase{"no_planes", stored_as(0, 8), "a picture without colours (0 planes of 8 bits)" + only_16}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillmar
