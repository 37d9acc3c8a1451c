// Palettes read by what they hold: GIMP and JASC palettes, lists of EGA
// colour numbers and colours, quillmar's own listing and JSON, and PCX
// pictures, each colour as the source gives it, what a range takes of them,
// and what is refused, in words.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "picture/palette.h"
#include "batch/palette_source.h"
#include "pcx_builder.h"

namespace quillmar {
namespace {

using testing::Bytes;

// Feeds byte strings built in memory to read_palette_source and compares the whole answer: kind,
// colours, error and note. Small builders make the inputs, and number(), rgb() and registers_of()
// make the colours expected from them. The tables pair the two, and one parameterised test body
// runs all the rows, so a new source needs only a new row. Errors are compared word for word,
// which is why the phrases that several rows share are kept as constants. Broken JSON has a test
// of its own because part of its message comes from the parser.
Bytes text(const std::string& characters) { return Bytes(characters.begin(), characters.end()); }

// A colour the source gave as an EGA number: the flag is true, the number is kept, and the red,
// green and blue are those the EGA shows for it.
SourceColour number(PaletteValue value) { return {true, value, palette_rgb(value)}; }

// A colour the source gave as red, green and blue. The flag is false and the number stays 0, so
// rgb(0x000000) and number(0) are black alike but do not compare equal.
SourceColour rgb(std::uint32_t rrggbb) {
    // Each cast keeps the low eight bits: 0x123456 shifted by 16 is 12h, shifted by 8 is 1234h and
    // cut to 34h, and unshifted is cut to 56h.
    return {false, 0,
            {static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
             static_cast<std::uint8_t>(rrggbb)}};
}

// A colour map whose entries are not all at the EGA's levels: bytes below
// 40h count as 0, C0h as the high and low bits together.
constexpr testing::Colormap shaded_colours = {{
    {0x00, 0x00, 0x00}, {0x3F, 0x40, 0x80}, {0xC0, 0xC0, 0xC0}, {0x12, 0x34, 0x56},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}}};

// Each entry as the program loads it into the register, with the file's bytes.
std::vector<SourceColour> registers_of(const testing::Colormap& colormap) {
    std::vector<SourceColour> registers;
    for (const auto& entry : colormap) {
        // Unlike number(), this keeps the file's own bytes beside the number, so an entry such as
        // C0h C0h C0h must come back as those bytes and not as the shown colour. The number comes
        // from colormap_to_palette itself, so the rows check that the reader agrees with that
        // function, not the function's arithmetic.
        registers.push_back({true, colormap_to_palette(entry[0], entry[1], entry[2]), {entry[0], entry[1], entry[2]}});
    }
    return registers;
}

Bytes small_picture(const testing::Colormap& colormap) {
    // The pixel's colour is its column, so the 16 columns use each of the 16 colours once a row.
    return testing::pcx_picture(16, 2, [](int x, int) { return x; }, colormap);
}

// Only the two header bytes are changed; the pixel data is still that of a 16-colour picture. That
// is enough for the refusal, which has to come from the header.
Bytes picture_of_256_colours() {
    Bytes image = small_picture(testing::ega_colours);
    image[3] = 8;    // BitsPerPixel
    image[65] = 1;   // NPlanes
    return image;
}

Bytes comma_numbers(int count) {
    // The first number is written without a comma before it, so the list has no empty entry. A
    // count below 1 would still give this one number.
    std::string numbers = "0";
    for (int i = 1; i < count; ++i) {
        // Two appends: "," + std::to_string(...) has GCC 12 warn of an
        // overlap that cannot happen (its bug 105329).
        numbers += ',';
        // The remainder keeps the numbers within 0 to 63, so a list of 100000 is refused for its
        // length and not for a number out of range; entry 65 is 0 again.
        numbers += std::to_string(i % 64);
    }
    return text(numbers);
}

// Colour i (from 0) is red i: entry N of the palette is red N - 1.
Bytes gimp_palette_of(int count, const std::string& before_the_colours = "") {
    // What the caller passes goes between the header and the first colour, and must end with its
    // own line end or it would swallow that colour's line.
    std::string palette = "GIMP Palette\nName: Reds\n" + before_the_colours;
    // The number is the red component too, so a count above 256 would make components over 255,
    // which the reader refuses as a bad line.
    for (int i = 0; i < count; ++i) palette += std::to_string(i) + " 0 0\tred " + std::to_string(i) + "\n";
    return text(palette);
}

// The expected colours for a stretch of gimp_palette_of, both ends included. The arguments are red
// values, one less than the entry numbers in a range: --colours=225-240 expects reds(224, 239).
std::vector<SourceColour> reds(int first, int last) {
    std::vector<SourceColour> colours;
    // The counter is an int and is narrowed only when stored, so a last value of 255 still ends
    // the loop.
    for (int red = first; red <= last; ++red) colours.push_back({false, 0, {static_cast<std::uint8_t>(red), 0, 0}});
    return colours;
}

// A single comment line of 2 * 1048576 = 2097152 characters. Placed before the colours, it puts
// all of them more than 2 MiB into the source, so a reader that looked only at the beginning would
// count too few.
const std::string two_mib_comment = "# " + std::string(2 << 20, 'x') + "\n";

// What quillmar --palette --format=json prints of a picture whose registers
// are 00h, 14h and 3Fh, the second off the EGA's levels in the file.
const std::string printed_json =
    "[\n"
    "    {\"register\": \"a\", \"number\": 0, \"bits\": \"000000\", \"colour\": \"#000000\"},\n"
    "    {\"register\": \"b\", \"number\": 20, \"bits\": \"010100\", \"colour\": \"#AA5500\", "
    "\"file_bytes\": [168, 85, 0]},\n"
    "    {\"register\": \"c\", \"number\": 63, \"bits\": \"111111\", \"colour\": \"#FFFFFF\"}\n"
    "  ]\n";

// JSON of register a alone, its number, bits and colour as given. Appended
// a piece at a time: "[" + a std::string has GCC 12 warn of an overlap that
// cannot happen (its bug 105329).
Bytes json_register_a(const std::string& fields) {
    // The register's key and its comma are written here, so fields must begin with a key and must
    // not end with a comma.
    std::string json = "[{\"register\": \"a\", ";
    json += fields;
    json += "}]";
    return text(json);
}


// One input and the whole answer expected for it. The input is a function, so it is built when its
// case runs. For a refused source, colours is left empty and kind is not compared. A default range
// stands for no --colours option, and a default note means that none may be given.
struct SourceCase {
    std::string name;
    std::function<Bytes()> bytes;
    PaletteSourceKind kind;
    std::vector<SourceColour> colours;
    std::string error;   // empty for a palette that is read
    ColourRange range{};
    std::string note{};
};

// GoogleTest finds this by the type's namespace and prints the name for a failing case, in place
// of the raw bytes of a struct full of strings and vectors.
void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

class ReadPaletteSource : public ::testing::TestWithParam<SourceCase> {};

// Runs for each row of the suites below. The checks are EXPECTs, so a wrong error message does not
// hide a wrong colour in the same report.
TEST_P(ReadPaletteSource, TellsTheKindByContentAndGivesTheColoursOrTheReason) {
    const SourceCase& c = GetParam();
    const Bytes bytes = c.bytes();
    const PaletteSource source = read_palette_source(bytes, c.range);
    EXPECT_EQ(source.error, c.error);
    // usable() has to agree with the error text: true exactly when there is none.
    EXPECT_EQ(source.usable(), c.error.empty());
    // The kind matters only for a palette that was read, so what a refused row names as its kind
    // has no effect on the result.
    if (c.error.empty()) {
        EXPECT_EQ(source.kind, c.kind);
    }
    // Only the first count entries are the palette; what lies after them is not looked at. A
    // refused row expects an empty list, so its count must be 0: no colours may be left over from
    // before the error was met.
    const std::vector<SourceColour> read(source.colours.begin(), source.colours.begin() + source.count);
    EXPECT_EQ(read, c.colours);
    // Checked for refused sources as well, which must carry no note beside their error.
    EXPECT_EQ(source.note, c.note);
}

// The suggested range is 1-16 whatever the length, as the rows for 20, 240 and 100000 colours
// expect too.
const std::string too_many_17 = "a palette of 17 colours; at most 16 can be set (take 16 of them with --colours=1-16)";
// Follows the quoted line. GIMP rows add ", then its name" because their colours may be named;
// JASC rows use it as it stands, since a name there is an error.
const std::string not_rgb = " is not a colour: red, green and blue from 0 to 255";
// Follows a single quoted word, not the whole line: of "not a colour" only "not" is quoted.
const std::string not_an_entry = " is not an EGA colour number (0 to 63, 3Fh or 0x3F) nor a colour (#RRGGBB)";
// Ends the message for an entry whose number, bits and colour name three different values. When
// two of them agree, the third is taken as the edit.
const std::string undecided = " all disagree, so which one was changed cannot be told";
// The two bytes C3h A9h are one UTF-8 character at positions 40 and 41. A cut after 40 bytes would
// leave half of it, so the expected quotation stops after the 39 letters and goes on with "...".
const std::string long_line = std::string(39, 'x') + "\xC3\xA9" + "tagere of colours";
const std::string not_how_a_palette_begins =
    " is not how a GIMP or JASC palette, a list of RRGGBB colours or EGA colour numbers begin";

INSTANTIATE_TEST_SUITE_P(
    Files, ReadPaletteSource,
    ::testing::Values(
        SourceCase{"gimp_palette",
                   [] {
                       // The comment, the blank line and the Name and Columns lines give no
                       // colours. 18 52 86 is 12h 34h 56h and stays #123456: the reader reports
                       // the colour as written and does not move it to an EGA colour.
                       return text("GIMP Palette\nName: Dusk\nColumns: 4\n# made by hand\n\n  0   0   0\tBlack\n"
                                   "255 255 255\tWhite\n 18  52  86\tSlate blue\n");
                   },
                   PaletteSourceKind::gpl, {rgb(0x000000), rgb(0xFFFFFF), rgb(0x123456)}, ""},
        SourceCase{"jasc_palette_with_dos_line_ends",
                   [] { return text("JASC-PAL\r\n0100\r\n3\r\n0 0 170\r\n85 255 85\r\n1 2 3\r\n"); },
                   PaletteSourceKind::pal, {rgb(0x0000AA), rgb(0x55FF55), rgb(0x010203)}, ""},
        SourceCase{"pcx_picture_as_the_program_loads_it", [] { return small_picture(shaded_colours); },
                   PaletteSourceKind::pcx, registers_of(shaded_colours), ""},
        SourceCase{"packed_pcx_picture",
                   [] { return testing::pcx_packed_picture(8, 2, [](int x, int) { return x; }, shaded_colours); },
                   PaletteSourceKind::pcx, registers_of(shaded_colours), ""},

        SourceCase{"seventeen_gimp_colours", [] { return gimp_palette_of(17); }, PaletteSourceKind::gpl, {},
                   too_many_17},
        SourceCase{"gimp_palette_without_colours", [] { return text("GIMP Palette\nName: Empty\n"); },
                   PaletteSourceKind::gpl, {}, "a palette without colours: there is nothing to set"},
        SourceCase{"gimp_component_over_255", [] { return text("GIMP Palette\n0 0 0\tBlack\n300 0 0\tToo red\n"); },
                   PaletteSourceKind::gpl, {}, "line 3: \"300 0 0\\x09Too red\"" + not_rgb + ", then its name"},
        SourceCase{"gimp_line_of_two_components", [] { return text("GIMP Palette\n# a comment\n12 34\n"); },
                   PaletteSourceKind::gpl, {}, "line 3: \"12 34\"" + not_rgb + ", then its name"},
        SourceCase{"jasc_count_of_256_is_read_for_all_256", [] { return text("JASC-PAL\n0100\n256\n0 0 0\n"); },
                   PaletteSourceKind::pal, {}, "the palette ends after 1 of its 256 colours"},
        SourceCase{"jasc_other_version", [] { return text("JASC-PAL\n0200\n1\n0 0 0\n"); }, PaletteSourceKind::pal,
                   {}, "line 2: \"0200\" is not the JASC version 0100"},
        SourceCase{"jasc_count_not_a_number", [] { return text("JASC-PAL\n0100\nsixteen\n"); },
                   PaletteSourceKind::pal, {}, "line 3: \"sixteen\" is not a number of colours"},
        SourceCase{"jasc_shorter_than_its_count", [] { return text("JASC-PAL\n0100\n4\n0 0 0\n"); },
                   PaletteSourceKind::pal, {}, "the palette ends after 1 of its 4 colours"},
        SourceCase{"jasc_longer_than_its_count", [] { return text("JASC-PAL\n0100\n1\n0 0 0\n1 1 1\n"); },
                   PaletteSourceKind::pal, {}, "line 5: \"1 1 1\" follows the 1 colour the palette says it has"},
        SourceCase{"jasc_colour_with_a_name", [] { return text("JASC-PAL\n0100\n1\n0 0 0 black\n"); },
                   PaletteSourceKind::pal, {}, "line 4: \"0 0 0 black\"" + not_rgb},

        SourceCase{"plain_text", [] { return text("Notes for the title picture\n"); }, PaletteSourceKind::list, {},
                   "not a palette: \"Notes for the title picture\"" + not_how_a_palette_begins},
        SourceCase{"long_line_cut_before_a_character", [] { return text(long_line); }, PaletteSourceKind::list, {},
                   "not a palette: \"" + std::string(39, 'x') + "...\"" + not_how_a_palette_begins},
        SourceCase{"nothing", [] { return Bytes{}; }, PaletteSourceKind::list, {}, "not a palette: it is empty"},
        SourceCase{"blank_lines", [] { return text(" \n\r\n\t\n"); }, PaletteSourceKind::list, {},
                   "not a palette: it is empty"},
        SourceCase{"png_picture",
                   [] {
                       // The PNG signature and the start of its first chunk, then 200 further
                       // bytes. It holds zero bytes and is no PCX picture, so it must be refused
                       // as binary and not quoted as a line of text.
                       return testing::joined({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H',
                                                'D', 'R'},
                                               testing::random_data(7, 200)});
                   },
                   PaletteSourceKind::list, {}, "not a palette: it holds binary data and is not a PCX picture"},
        SourceCase{"pcx_of_256_colours", picture_of_256_colours, PaletteSourceKind::pcx, {},
                   "a 256-colour picture (1 plane of 8 bits); only 16-colour pictures can be edited"},
        SourceCase{"pcx_cut_short",
                   [] {
                       Bytes image = small_picture(testing::ega_colours);
                       // 60 bytes keep the beginning by which a PCX picture is known but end
                       // inside the colour map, which runs from byte 16 to 63. The reader must
                       // check the length before it takes colours from there.
                       image.resize(60);
                       return image;
                   },
                   PaletteSourceKind::pcx, {}, "not a palette: a PCX picture cut short in its header (60 of 128 bytes)"}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

// The one list of numbers and colours, inline or in a file.
INSTANTIATE_TEST_SUITE_P(
    Lists, ReadPaletteSource,
    ::testing::Values(
        SourceCase{"sixteen_numbers", [] { return text("0,1,2,3,4,5,20,7,56,57,58,59,60,61,62,63"); },
                   PaletteSourceKind::list,
                   {number(0), number(1), number(2), number(3), number(4), number(5), number(20), number(7),
                    number(56), number(57), number(58), number(59), number(60), number(61), number(62), number(63)},
                   ""},
        SourceCase{"numbers_with_blanks", [] { return text(" 1, 9 ,63\n"); }, PaletteSourceKind::list,
                   {number(1), number(9), number(63)}, ""},
        SourceCase{"hex_numbers_of_both_ways_and_cases", [] { return text("3Fh 0x3F,0X15, 1ah 0xa"); },
                   PaletteSourceKind::list, {number(0x3F), number(0x3F), number(0x15), number(0x1A), number(0x0A)},
                   ""},
        SourceCase{"colours_with_comments", [] { return text("# dusk\n\n#000000\n55ff55\n#\n# 123456\nFFAA55\n"); },
                   PaletteSourceKind::list, {rgb(0x000000), rgb(0x55FF55), rgb(0xFFAA55)}, ""},
        SourceCase{"two_colours_on_a_line_are_not_a_comment", [] { return text("#FF0000,#00FF00"); },
                   PaletteSourceKind::list, {rgb(0xFF0000), rgb(0x00FF00)}, ""},
        SourceCase{"six_digits_are_a_colour_not_a_number", [] { return text("000012"); }, PaletteSourceKind::list,
                   {rgb(0x000012)}, ""},
        SourceCase{"numbers_and_colours_over_lines", [] { return text("1, 2,\n3 4\n\n#AA5500,\n0x3F\n"); },
                   PaletteSourceKind::list, {number(1), number(2), number(3), number(4), rgb(0xAA5500), number(0x3F)},
                   ""},
        SourceCase{"alpha_dropped_and_told", [] { return text("#00AA0080"); }, PaletteSourceKind::list,
                   {rgb(0x00AA00)}, "", {}, "line 1: #00AA0080 is read as #00AA00; the EGA has no alpha"},
        SourceCase{"alphas_told_once", [] { return text("# with alpha\n#AA0000\n#00AA0080\n#0000AAff\n"); },
                   PaletteSourceKind::list, {rgb(0xAA0000), rgb(0x00AA00), rgb(0x0000AA)}, "", {},
                   "line 3: #00AA0080 is read as #00AA00, and 1 more like it; the EGA has no alpha"},
        SourceCase{"alpha_outside_the_range_untold", [] { return text("#AA0000\n#00AA0080\n"); },
                   PaletteSourceKind::list, {rgb(0xAA0000)}, "", {1, 1}, ""},

        SourceCase{"seventeen_numbers", [] { return comma_numbers(17); }, PaletteSourceKind::list, {}, too_many_17},
        SourceCase{"every_number_counted", [] { return comma_numbers(100000); }, PaletteSourceKind::list, {},
                   "a palette of 100000 colours; at most 16 can be set (take 16 of them with --colours=1-16)"},
        SourceCase{"a_line_of_junk", [] { return text("#000000\n#0000AA\nnot a colour\n#00AA00\n"); },
                   PaletteSourceKind::list, {}, "line 3: \"not\"" + not_an_entry},
        SourceCase{"a_word_after_a_colour", [] { return text("#000000 black\n"); }, PaletteSourceKind::list, {},
                   "line 1: \"black\"" + not_an_entry},
        SourceCase{"colour_of_seven_digits", [] { return text("1,2\n#AA55000\n"); }, PaletteSourceKind::list, {},
                   "line 2: \"#AA55000\"" + not_an_entry},
        SourceCase{"number_past_63", [] { return text("0,64"); }, PaletteSourceKind::list, {},
                   "line 1: colour 2 \"64\" is not an EGA colour number from 0 to 63"},
        SourceCase{"hex_number_past_3F", [] { return text("0\n1\n40h"); }, PaletteSourceKind::list, {},
                   "line 3: colour 3 \"40h\" is not an EGA colour number from 00h to 3Fh"},
        SourceCase{"two_commas_leave_a_colour_empty", [] { return text("1,,2"); }, PaletteSourceKind::list, {},
                   "line 1: colour 2 is empty"},
        SourceCase{"a_comma_first_leaves_the_first_empty", [] { return text(",1,2"); }, PaletteSourceKind::list, {},
                   "line 1: colour 1 is empty"},
        SourceCase{"commas_across_a_line_end", [] { return text("1,\n, 2"); }, PaletteSourceKind::list, {},
                   "line 2: colour 2 is empty"}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

// What --palette prints as text, read back, edited or not.
INSTANTIATE_TEST_SUITE_P(
    Listings, ReadPaletteSource,
    ::testing::Values(
        SourceCase{"as_printed",
                   [] {
                       // The bracketed bytes on line b are passed over: the entry is number(0x14),
                       // with the colour #AA5500 and not A8h 55h 00h. A listing of an off-level
                       // picture can thus be read back as it was printed.
                       return text("a 00h 000000 #000000\nb 14h 010100 #AA5500 (the file holds A8h 55h 00h)\n"
                                   "c 3Fh 111111 #FFFFFF\n");
                   },
                   PaletteSourceKind::listing, {number(0), number(0x14), number(0x3F)}, ""},
        SourceCase{"of_one_picture_named", [] { return text("title.pcx:\na 3Fh 111111 #FFFFFF\n\n"); },
                   PaletteSourceKind::listing, {number(0x3F)}, ""},
        SourceCase{"of_two_pictures",
                   [] {
                       // Each heading starts another picture, and registers begin again at a. Two
                       // of them are refused, not joined or cut to the first, and the message
                       // names the first picture as the one to ask for.
                       return text("title.pcx:\na 3Fh 111111 #FFFFFF\n\nface.pcx:\na 00h 000000 #000000\n\n");
                   },
                   PaletteSourceKind::listing, {}, "a listing of 2 pictures: take one with quillmar --palette title.pcx"},
        SourceCase{"out_of_order", [] { return text("a 00h 000000 #000000\nc 01h 000001 #0000AA\n"); },
                   PaletteSourceKind::listing, {},
                   "line 2: \"c 01h 000001 #0000AA\" is not register b as quillmar --palette lists it"},
        SourceCase{"a_line_after_register_p",
                   [] {
                       std::string listing;
                       for (char letter = 'a'; letter <= 'p'; ++letter) listing += std::string(1, letter) + " 00h 000000 #000000\n";
                       return text(listing + "q 00h 000000 #000000\n");
                   },
                   PaletteSourceKind::listing, {}, "line 17: \"q 00h 000000 #000000\" follows register p, the last"},

        // 3Ch is 111100: red at both levels, green and blue at the low one.
        SourceCase{"colour_changed_to_an_ega_colour", [] { return text("a 00h 000000 #FF5555\n"); },
                   PaletteSourceKind::listing, {number(0x3C)}, ""},
        SourceCase{"colour_changed_off_the_levels", [] { return text("a 00h 000000 #123456\n"); },
                   PaletteSourceKind::listing, {rgb(0x123456)}, ""},
        SourceCase{"bits_changed", [] { return text("a 00h 000000 #000000\nb 01h 111001 #0000AA\n"); },
                   PaletteSourceKind::listing, {number(0), number(0x39)}, ""},
        SourceCase{"number_changed", [] { return text("a 3Fh 000000 #000000\n"); }, PaletteSourceKind::listing,
                   {number(0x3F)}, ""},
        // 000010 is 02h; #AA0000, red's high bit alone, is 04h.
        SourceCase{"all_three_disagree", [] { return text("a 00h 000000 #000000\nb 01h 000010 #AA0000\n"); },
                   PaletteSourceKind::listing, {},
                   "line 2: the number 01h, the bits 000010 (02h) and the colour #AA0000 (04h)" + undecided},
        SourceCase{"bits_changed_and_colour_off_the_levels", [] { return text("a 01h 000010 #123456\n"); },
                   PaletteSourceKind::listing, {},
                   "line 1: the number 01h, the bits 000010 (02h) and the colour #123456 (off the EGA's levels)" +
                       undecided}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

// What --palette --format=json prints, read back in any spacing and key
// order, edited or not.
INSTANTIATE_TEST_SUITE_P(
    Json, ReadPaletteSource,
    ::testing::Values(
        SourceCase{"as_printed", [] { return text(printed_json); }, PaletteSourceKind::json,
                   {number(0), number(0x14), number(0x3F)}, ""},
        SourceCase{"on_one_line_without_blanks",
                   [] { return text("[{\"register\":\"a\",\"number\":20,\"bits\":\"010100\",\"colour\":\"#AA5500\"}]"); },
                   PaletteSourceKind::json, {number(0x14)}, ""},
        SourceCase{"keys_in_another_order_over_lines_and_tabs",
                   [] {
                       // In the first entry "register" comes last, so the order of registers can
                       // be checked only once the whole object is read. The second has file_bytes
                       // before its number, and the expected number(0x14) shows that those bytes
                       // are not taken as the colour.
                       return text("\t[\n\t{\n\t\t\"colour\" :\t\"#FFFFFF\",\r\n\t\t\"bits\" : \"111111\",\n"
                                   "\t\t\"number\" : 63 ,\n\t\t\"register\" : \"a\"\n\t} ,\n"
                                   "\t{ \"file_bytes\" : [ 168 , 85 , 0 ] , \"number\" : 20 , \"register\" : \"b\" ,"
                                   " \"colour\" : \"#AA5500\" , \"bits\" : \"010100\" }\n]\n");
                   },
                   PaletteSourceKind::json, {number(0x3F), number(0x14)}, ""},
        SourceCase{"of_one_picture_named", [] { return text("{\n  \"title.pcx\": " + printed_json + "}\n"); },
                   PaletteSourceKind::json, {number(0), number(0x14), number(0x3F)}, ""},
        SourceCase{"of_three_pictures",
                   [] {
                       // The object has one key for each picture, with the same list under each.
                       // More than one is refused even when the lists are equal, and the count and
                       // the first name go into the message.
                       return text("{\n  \"title.pcx\": " + printed_json + ",\n  \"face.pcx\": " + printed_json +
                                   ",\n  \"end.pcx\": " + printed_json + "}\n");
                   },
                   PaletteSourceKind::json, {},
                   "a listing of 3 pictures: take one with quillmar --palette --format=json title.pcx"},
        SourceCase{"colour_changed",
                   [] { return json_register_a("\"number\": 0, \"bits\": \"000000\", \"colour\": \"#FF5555\""); },
                   PaletteSourceKind::json, {number(0x3C)}, ""},
        SourceCase{"bits_changed",
                   [] { return json_register_a("\"number\": 0, \"bits\": \"000111\", \"colour\": \"#000000\""); },
                   PaletteSourceKind::json, {number(0x07)}, ""},
        SourceCase{"all_three_disagree",
                   [] { return json_register_a("\"number\": 1, \"bits\": \"000010\", \"colour\": \"#AA0000\""); },
                   PaletteSourceKind::json, {},
                   "register a: the number 01h, the bits 000010 (02h) and the colour #AA0000 (04h)" + undecided},
        SourceCase{"an_entry_left_out",
                   [] {
                       // Both entries are sound by themselves, but the second is c where b is due.
                       // Taking colours by position would put c's colour into register b, so the
                       // gap is an error and not a register to skip.
                       return text("[{\"register\": \"a\", \"number\": 0, \"bits\": \"000000\", \"colour\": \"#000000\"},"
                                   " {\"register\": \"c\", \"number\": 0, \"bits\": \"000000\", \"colour\": \"#000000\"}]");
                   },
                   PaletteSourceKind::json, {},
                   "entry 2 is register \"c\", not \"b\": with an entry left out or moved, the colours after it would "
                   "land in other registers"},
        SourceCase{"an_entry_without_bits",
                   [] { return json_register_a("\"number\": 1, \"colour\": \"#0000AA\""); },
                   PaletteSourceKind::json, {}, "entry 1 has no \"bits\""},
        SourceCase{"number_past_63",
                   [] { return json_register_a("\"number\": 64, \"bits\": \"000000\", \"colour\": \"#000000\""); },
                   PaletteSourceKind::json, {}, "register a: \"number\" is 64, not an EGA colour number from 0 to 63"},
        SourceCase{"number_as_a_string",
                   [] { return json_register_a("\"number\": \"7\", \"bits\": \"000111\", \"colour\": \"#AAAAAA\""); },
                   PaletteSourceKind::json, {}, "register a: \"number\" is \"7\", not an EGA colour number from 0 to 63"},
        SourceCase{"not_a_list_of_registers", [] { return text("{\"title.pcx\": 7}"); }, PaletteSourceKind::json, {},
                   "not a palette: JSON that is not a list of registers as quillmar --palette --format=json prints it"}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

// --colours=FIRST-LAST on each kind of source, and the palettes longer than
// sixteen that it is for.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ReadPaletteSource,
    ::testing::Values(
        SourceCase{"a_long_gimp_palette_whole", [] { return gimp_palette_of(240); }, PaletteSourceKind::gpl, {},
                   "a palette of 240 colours; at most 16 can be set (take 16 of them with --colours=1-16)"},
        SourceCase{"the_last_sixteen_of_a_long_gimp_palette", [] { return gimp_palette_of(240); },
                   PaletteSourceKind::gpl, reds(224, 239), "", {225, 240}},
        SourceCase{"past_the_end_of_a_long_gimp_palette", [] { return gimp_palette_of(240); }, PaletteSourceKind::gpl,
                   {}, "--colours=235-250 goes past the end of a palette of 240 colours", {235, 250}},
        SourceCase{"colours_after_a_long_comment_counted", [] { return gimp_palette_of(20, two_mib_comment); },
                   PaletteSourceKind::gpl, {},
                   "a palette of 20 colours; at most 16 can be set (take 16 of them with --colours=1-16)"},
        SourceCase{"colours_after_a_long_comment_taken", [] { return gimp_palette_of(20, two_mib_comment); },
                   PaletteSourceKind::gpl, reds(4, 19), "", {5, 20}},
        SourceCase{"numbers", [] { return comma_numbers(20); }, PaletteSourceKind::list,
                   {number(16), number(17), number(18), number(19)}, "", {17, 20}},
        SourceCase{"past_the_end_of_one_colour", [] { return text("7"); }, PaletteSourceKind::list, {},
                   "--colours=2-3 goes past the end of a palette of 1 colour", {2, 3}},
        SourceCase{"jasc", [] { return text("JASC-PAL\n0100\n3\n0 0 170\n85 255 85\n1 2 3\n"); },
                   PaletteSourceKind::pal, {rgb(0x55FF55), rgb(0x010203)}, "", {2, 3}},
        SourceCase{"pcx_picture", [] { return small_picture(shaded_colours); }, PaletteSourceKind::pcx,
                   {registers_of(shaded_colours)[14], registers_of(shaded_colours)[15]}, "", {15, 16}},
        SourceCase{"listing", [] { return text("a 00h 000000 #000000\nb 14h 010100 #AA5500\n"); },
                   PaletteSourceKind::listing, {number(0x14)}, "", {2, 2}},
        SourceCase{"json", [] { return text(printed_json); }, PaletteSourceKind::json, {number(0x3F)}, "", {3, 3}},
        SourceCase{"first_after_last", [] { return text("1,2,3"); }, PaletteSourceKind::list, {},
                   "--colours=3-1 names no colours: they are counted from 1, the first before the last", {3, 1}},
        SourceCase{"more_than_sixteen", [] { return gimp_palette_of(240); }, PaletteSourceKind::gpl, {},
                   "--colours=1-17 takes 17 colours; at most 16 can be set", {1, 17}}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

// The parser's own words say where the JSON broke; the line is the one a
// person would look at.
TEST(ReadPaletteSourceJson, BrokenJsonIsToldWithItsLine) {
    // The comma between "a" and "number" is left out on the second line of the text, so the parser
    // stops there; the empty range asks for the whole palette.
    const PaletteSource source = read_palette_source(text("[\n  {\"register\": \"a\" \"number\": 1}\n]\n"), {});
    EXPECT_FALSE(source.usable());
    // The 31 characters compared end just before the column number, which is left open because it
    // depends on where the parser notices the fault. A shorter error is compared as it is and
    // fails.
    EXPECT_EQ(source.error.substr(0, 31), "not valid JSON: line 2, column ") << source.error;
}

}  // namespace
}  // namespace quillmar
