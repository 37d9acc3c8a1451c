// quillmar --set-palette with each kind of source, on the built program:
// what register a holds after, what is printed, and that no byte but
// register a's changed.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "palette_batch_fixture.h"

namespace quillmar {
namespace {

using testing::file_contents;
using testing::ProcessOutcome;
using PaletteApplyingTest = testing::PaletteBatchTest;

// Each row of the table is one run of quillmar --set-palette on a fresh sample picture whose
// register a is black. The test writes the row's source file if it has one, builds the command
// line, runs the program, and then checks the exit code, both outputs and the picture's bytes.
// Sources are chosen so that register a is the only one that can change, which lets one comparison
// cover the rest of the file. A refused source must leave a at 00h 00h 00h.
struct SourceCase {
    const char* name;
    std::string source_file;   // written as source.* before the run; "" for an inline source
    std::string source;        // the file's bytes, or the inline text
    std::string register_a;    // register a's three bytes after
    std::string out;
    std::string err;
    std::string typed = "";                  // what follows --set-palette=, when not the file's name
    std::vector<std::string> options = {};   // more of the command line, after the picture
};

std::ostream& operator<<(std::ostream& out, const SourceCase& c) { return out << c.name; }

class PaletteSourceRunTest : public PaletteApplyingTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(PaletteSourceRunTest, SetsRegisterA) {
    const SourceCase& c = GetParam();
    std::string argument = c.source;
    if (!c.source_file.empty()) {
        // The file has to exist before the run, and its name then takes the place of its contents
        // as the argument.
        write(c.source_file, c.source);
        argument = c.source_file;
    }
    // Comes last so that it wins over the file's name: the file is written as 7 but asked for as
    // ./7.
    if (!c.typed.empty()) argument = c.typed;
    std::vector<std::string> arguments = {"--set-palette=" + argument, "pic.pcx"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProcessOutcome outcome = run(arguments);
    // The expected exit code is derived from the expected message: a row whose err holds
    // "quillmar: cannot " expects 1, the others 0. Notes about a replaced colour or a dropped
    // alpha therefore go with success. A new row for a failure worded differently would wrongly
    // expect 0.
    EXPECT_EQ(outcome.exit_code, c.err.find("quillmar: cannot ") == std::string::npos ? 0 : 1)
        << outcome.standard_error;
    EXPECT_EQ(outcome.standard_output, c.out);
    EXPECT_EQ(outcome.standard_error, c.err);
    EXPECT_EQ(register_bytes("pic.pcx", 0), c.register_a);
    const std::string after = file_contents(directory_ / "pic.pcx");
    // Register a is bytes 16 to 18; what lies before and after them must match, including the
    // length of the file.
    EXPECT_EQ(after.substr(0, 16) + after.substr(19), original_.substr(0, 16) + original_.substr(19))
        << "bytes other than register a's changed";
}

// The byte strings are given their length because a zero byte would otherwise end them. Byte
// counts are of bytes that differ: 0 170 0 over black writes 1, and #0055AA over black writes 2.
// For #123456 the blue 56h becomes AAh though 55h is nearer, so the expected match is not made
// byte by byte. In inline_colours the second colour is what register b already holds, so one
// register changes.
INSTANTIATE_TEST_SUITE_P(
    Sources, PaletteSourceRunTest,
    ::testing::Values(
        SourceCase{"inline_numbers", "", "63", std::string("\xff\xff\xff", 3), "pic.pcx: 1 register changed, 3 bytes written\n", ""},
        SourceCase{"hex_list", "source.txt", "FF5555\n", std::string("\xff\x55\x55", 3),
                   "pic.pcx: 1 register changed, 3 bytes written\n", ""},
        SourceCase{"gimp", "source.gpl", "GIMP Palette\nName: one\n#\n255 255 85\tyellow\n", std::string("\xff\xff\x55", 3),
                   "pic.pcx: 1 register changed, 3 bytes written\n", ""},
        SourceCase{"jasc", "source.pal", "JASC-PAL\r\n0100\r\n1\r\n0 170 0\r\n", std::string("\x00\xaa\x00", 3),
                   "pic.pcx: 1 register changed, 1 byte written\n", ""},
        SourceCase{"off_the_ega_colours", "source.txt", "123456\n", std::string("\x00\x55\xaa", 3),
                   "pic.pcx: 1 register changed, 2 bytes written\n", "quillmar: colour 0 #123456 -> 11h #0055AA\n"},
        SourceCase{"not_a_palette", "source.txt", "hello\n", std::string("\x00\x00\x00", 3), "",
                   "quillmar: cannot take a palette from source.txt: not a palette: \"hello\" is not how a GIMP or "
                   "JASC palette, a list of RRGGBB colours or EGA colour numbers begin\n"},
        SourceCase{"too_many", "", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17", std::string("\x00\x00\x00", 3), "",
                   "quillmar: cannot take a palette from 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17: a palette of 17 "
                   "colours; at most 16 can be set (take 16 of them with --colours=1-16)\n"},
        SourceCase{"some_of_a_longer_one", "", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,63",
                   std::string("\xff\xff\xff", 3), "pic.pcx: 1 register changed, 3 bytes written\n", "", "",
                   {"--colours=17-17"}},
        SourceCase{"inline_colours", "", "#FFFFFF,#0000AA", std::string("\xff\xff\xff", 3),
                   "pic.pcx: 1 register changed, 3 bytes written\n", ""},
        SourceCase{"a_number_named_file_is_the_number", "7", "GIMP Palette\n255 255 255 white\n",
                   std::string("\xaa\xaa\xaa", 3), "pic.pcx: 1 register changed, 3 bytes written\n", ""},
        SourceCase{"a_number_named_file_read_as_a_path", "7", "GIMP Palette\n255 255 255 white\n",
                   std::string("\xff\xff\xff", 3), "pic.pcx: 1 register changed, 3 bytes written\n", "", "./7"},
        SourceCase{"colours_with_alpha", "source.txt", "#FFFFFF80\n", std::string("\xff\xff\xff", 3),
                   "pic.pcx: 1 register changed, 3 bytes written\n",
                   "quillmar: source.txt: line 1: #FFFFFF80 is read as #FFFFFF; the EGA has no alpha\n"},
        SourceCase{"a_missing_file", "", "nosuch.gpl", std::string("\x00\x00\x00", 3), "",
                   "quillmar: cannot read the palette nosuch.gpl: No such file or directory\n"},
        SourceCase{"a_folder", "", "/tmp", std::string("\x00\x00\x00", 3), "",
                   "quillmar: cannot read the palette /tmp: Is a directory\n"},
        SourceCase{"an_edited_listing_line", "source.txt", "a 00h 000000 #FFFFFF\n", std::string("\xff\xff\xff", 3),
                   "pic.pcx: 1 register changed, 3 bytes written\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
