// quillmar --palette on the built program: each format of the palette as
// the EGA shows it, the file's own bytes where they are off the EGA's
// levels, several pictures at once, and the files it cannot read told on
// standard error while the others are printed. Nothing is ever written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "quillmar_process.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

using testing::file_contents;
using testing::ProcessOutcome;

// Runs quillmar --palette as a separate process and checks its exit code and what it puts on both
// outputs. The fixture prepares the same altered picture before each test, and the two
// parameterised suites derive from it, so plain tests and table rows start from identical bytes. A
// test hands a command line to run() and compares the result with ega_text or with the strings of
// its table row. original_ has to be taken after the red byte is altered, since it is what the
// picture on disk must still equal.
class PaletteListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test body, so no
        // test runs on a picture that was not made.
        ASSERT_TRUE(testing::make_sample_picture(directory_ / "pic.pcx"));
        // Register c's red byte off the EGA's levels: A8h shows as AAh.
        std::string picture = file_contents(directory_ / "pic.pcx");
        // The colour map begins at byte 16 with three bytes a register, so the red byte of c, the
        // third register, is at 16 + 3 * 2 = 22. With green AAh and blue 00h beside it, c shows as
        // #AAAA00, number 06h.
        picture[16 + 3 * 2] = static_cast<char>(0xA8);
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the program is started.
        std::ofstream(directory_ / "pic.pcx", std::ios::binary) << picture;
        original_ = picture;
    }
    ProcessOutcome run(std::vector<std::string> arguments) {
        return testing::run_without_display_in(directory_.path(), std::move(arguments));
    }

    testing::TemporaryDirectory directory_;
    std::string original_;
};

// The low three bits of a number are red, green and blue at AAh, the high three the same colours
// at 55h. So 14h, 010100, is red at AAh with green at 55h: #AA5500. Only c shows a colour that
// differs from its bytes in the file, so only c has them in brackets.
const std::string ega_text =
    "a 00h 000000 #000000\n"
    "b 01h 000001 #0000AA\n"
    "c 06h 000110 #AAAA00 (the file holds A8h AAh 00h)\n"
    "d 03h 000011 #00AAAA\n"
    "e 04h 000100 #AA0000\n"
    "f 05h 000101 #AA00AA\n"
    "g 14h 010100 #AA5500\n"
    "h 07h 000111 #AAAAAA\n"
    "i 38h 111000 #555555\n"
    "j 39h 111001 #5555FF\n"
    "k 3Ah 111010 #55FF55\n"
    "l 3Bh 111011 #55FFFF\n"
    "m 3Ch 111100 #FF5555\n"
    "n 3Dh 111101 #FF55FF\n"
    "o 3Eh 111110 #FFFF55\n"
    "p 3Fh 111111 #FFFFFF\n";

TEST_F(PaletteListingTest, TextListsEveryRegister) {
    const ProcessOutcome outcome = run({"--palette", "pic.pcx"});
    EXPECT_EQ(outcome.exit_code, 0) << outcome.standard_error;
    EXPECT_EQ(outcome.standard_output, ega_text);
    EXPECT_EQ(outcome.standard_error, "");
    EXPECT_EQ(file_contents(directory_ / "pic.pcx"), original_) << "printing wrote to the picture";
}

// A colour map of 48 zero bytes is no palette: the default one, which the
// editor shows, is listed under a line that says so, with the zeros the
// file holds.
TEST_F(PaletteListingTest, TextSaysWhenTheFileHasNoPalette) {
    std::string picture = original_;
    // Bytes 16 to 63 are the whole colour map, 16 registers of 3 bytes. The rest of the header
    // stays as it was, so the file is still read as a picture.
    std::fill(picture.begin() + 16, picture.begin() + 64, '\0');
    std::ofstream(directory_ / "none.pcx", std::ios::binary) << picture;
    const ProcessOutcome outcome = run({"--palette", "none.pcx"});
    EXPECT_EQ(outcome.exit_code, 0) << outcome.standard_error;
    // Register a has no brackets because its default colour, black, is what the zeros give as
    // well. Register c is the default 02h here, not the 06h of the altered sample.
    EXPECT_EQ(outcome.standard_output,
              "no palette in the file: the default shown\n"
              "a 00h 000000 #000000\n"
              "b 01h 000001 #0000AA (the file holds 00h 00h 00h)\n"
              "c 02h 000010 #00AA00 (the file holds 00h 00h 00h)\n"
              "d 03h 000011 #00AAAA (the file holds 00h 00h 00h)\n"
              "e 04h 000100 #AA0000 (the file holds 00h 00h 00h)\n"
              "f 05h 000101 #AA00AA (the file holds 00h 00h 00h)\n"
              "g 14h 010100 #AA5500 (the file holds 00h 00h 00h)\n"
              "h 07h 000111 #AAAAAA (the file holds 00h 00h 00h)\n"
              "i 38h 111000 #555555 (the file holds 00h 00h 00h)\n"
              "j 39h 111001 #5555FF (the file holds 00h 00h 00h)\n"
              "k 3Ah 111010 #55FF55 (the file holds 00h 00h 00h)\n"
              "l 3Bh 111011 #55FFFF (the file holds 00h 00h 00h)\n"
              "m 3Ch 111100 #FF5555 (the file holds 00h 00h 00h)\n"
              "n 3Dh 111101 #FF55FF (the file holds 00h 00h 00h)\n"
              "o 3Eh 111110 #FFFF55 (the file holds 00h 00h 00h)\n"
              "p 3Fh 111111 #FFFFFF (the file holds 00h 00h 00h)\n");
    EXPECT_EQ(file_contents(directory_ / "none.pcx"), picture) << "printing wrote to the picture";
}

struct FormatCase {
    const char* name;
    std::string format;
    std::string first_lines;   // the output begins so
    std::size_t lines;         // and has this many
};

// GoogleTest prints the parameter of a failing case through this operator; without it the report
// would show the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const FormatCase& c) { return out << c.name; }

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test beside the one PaletteListingTest already has.
class PaletteFormatTest : public PaletteListingTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(PaletteFormatTest, BeginsAsItsToolsExpect) {
    const ProcessOutcome outcome = run({"--palette", "--format=" + GetParam().format, "pic.pcx"});
    EXPECT_EQ(outcome.exit_code, 0) << outcome.standard_error;
    // substr stops at the end of the output, so output that is too short fails the comparison and
    // does not throw.
    EXPECT_EQ(outcome.standard_output.substr(0, GetParam().first_lines.size()), GetParam().first_lines);
    // Line feeds are counted, so a line that ends in CR LF counts once.
    EXPECT_EQ(static_cast<std::size_t>(std::count(outcome.standard_output.begin(), outcome.standard_output.end(), '\n')),
              GetParam().lines);
}

// The line counts are the 16 registers plus what surrounds them: 4 header lines for gpl make 20, 3
// for pal make 19, hex has none, and the two bracket lines of json make 18. The lambda's names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, PaletteFormatTest,
    ::testing::Values(
        FormatCase{"gimp", "gpl", "GIMP Palette\nName: pic.pcx\nColumns: 16\n#\n  0   0   0\ta 00h\n  0   0 170\tb 01h\n170 170   0\tc 06h\n", 20},
        FormatCase{"jasc", "pal", "JASC-PAL\r\n0100\r\n16\r\n0 0 0\r\n0 0 170\r\n170 170 0\r\n", 19},
        FormatCase{"hex", "hex", "000000\n0000AA\nAAAA00\n00AAAA\n", 16},
        FormatCase{"json", "json",
                   "[\n  {\"register\": \"a\", \"number\": 0, \"bits\": \"000000\", \"colour\": \"#000000\"},\n"
                   "  {\"register\": \"b\", \"number\": 1, \"bits\": \"000001\", \"colour\": \"#0000AA\"},\n"
                   "  {\"register\": \"c\", \"number\": 6, \"bits\": \"000110\", \"colour\": \"#AAAA00\", "
                   "\"file_bytes\": [168, 170, 0]},\n",
                   18}),
    [](const auto& info) { return std::string(info.param.name); });

// Several pictures: each headed by its name, or one JSON object keyed by
// them; one that cannot be read is told, the others printed, exit 1.
TEST_F(PaletteListingTest, SeveralPicturesEachUnderItsName) {
    // The copy's name has capitals and a blank, while the command below asks for it in lower case
    // and for pic.pcx without its extension. The headings must show the names as they are on disk.
    std::filesystem::copy_file(directory_ / "pic.pcx", directory_ / "Other Pic.PCX");
    std::ofstream(directory_ / "notes.pcx") << "not a picture at all, but long enough to have a header of 128 bytes: "
                                               "................................................................";
    const ProcessOutcome text = run({"--palette", "pic", "other pic.pcx", "missing.pcx", "notes.pcx"});
    EXPECT_EQ(text.exit_code, 1);
    // A blank line follows each listing, the last one too; the unreadable files leave no heading
    // here.
    EXPECT_EQ(text.standard_output, "pic.pcx:\n" + ega_text + "\nOther Pic.PCX:\n" + ega_text + "\n");
    EXPECT_EQ(text.standard_error,
              "quillmar: cannot open missing.pcx: No such file or directory\n"
              "quillmar: cannot open notes.pcx: not a PCX picture\n");

    // The missing picture stands between two good ones, so a separator written for it would break
    // the JSON.
    const ProcessOutcome json = run({"--palette", "--format=json", "pic.pcx", "missing.pcx", "Other Pic.PCX"});
    EXPECT_EQ(json.exit_code, 1);
    // rfind with position 0 can match only at the start, so this checks how the output begins.
    EXPECT_EQ(json.standard_output.rfind("{\n  \"pic.pcx\": [\n", 0), 0u) << json.standard_output;
    EXPECT_NE(json.standard_output.find("\n  ],\n  \"Other Pic.PCX\": [\n"), std::string::npos) << json.standard_output;
    EXPECT_TRUE(json.standard_output.ends_with("\n  ]\n}\n")) << json.standard_output;
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;
    // Held without its line end; the test adds it and compares all of standard error, so a second
    // message would fail the case.
    std::string line;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.name; }

class PaletteRefusalTest : public PaletteListingTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PaletteRefusalTest, SaysWhatIsWrong) {
    const ProcessOutcome outcome = run(GetParam().arguments);
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.standard_output, "");
    EXPECT_EQ(outcome.standard_error, GetParam().line + "\n");
}

// The escape byte in the unknown format must come out as the four visible characters \x1b, not as
// a control byte. The last case names one picture twice and still counts 2.
INSTANTIATE_TEST_SUITE_P(
    Options, PaletteRefusalTest,
    ::testing::Values(
        RefusedCase{"no_picture", {"--palette"}, "quillmar: --palette needs the pictures to print (quillmar --palette FILE...)"},
        RefusedCase{"unknown_format", {"--palette", "--format=act\x1b", "pic.pcx"},
                    "quillmar: --format must be text, gpl, pal, hex or json, not \"act\\x1b\""},
        RefusedCase{"one_palette_a_file", {"--palette", "--format=gpl", "pic.pcx", "pic.pcx"},
                    "quillmar: --format=gpl prints the palette of one picture, not of 2"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
