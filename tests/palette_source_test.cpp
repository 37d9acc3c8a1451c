// Palettes read by what they hold: GIMP and JASC palettes, RRGGBB lists, EGA
// colour numbers and PCX pictures, each colour as the source gives it, and
// what is refused, in words.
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

Bytes text(const std::string& characters) { return Bytes(characters.begin(), characters.end()); }

SourceColour number(PaletteValue value) { return {true, value, palette_rgb(value)}; }

SourceColour rgb(std::uint32_t rrggbb) {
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
        registers.push_back({true, colormap_to_palette(entry[0], entry[1], entry[2]), {entry[0], entry[1], entry[2]}});
    }
    return registers;
}

Bytes small_picture(const testing::Colormap& colormap) {
    return testing::pcx_picture(16, 2, [](int x, int) { return x; }, colormap);
}

Bytes picture_of_256_colours() {
    Bytes image = small_picture(testing::ega_colours);
    image[3] = 8;    // BitsPerPixel
    image[65] = 1;   // NPlanes
    return image;
}

Bytes comma_numbers(int count) {
    std::string numbers = "0";
    for (int i = 1; i < count; ++i) {
        // Two appends: "," + std::to_string(...) has GCC 12 warn of an
        // overlap that cannot happen (its bug 105329).
        numbers += ',';
        numbers += std::to_string(i % 64);
    }
    return text(numbers);
}

Bytes gimp_palette_of(int count) {
    std::string palette = "GIMP Palette\n";
    for (int i = 0; i < count; ++i) palette += std::to_string(i) + " 0 0\tred " + std::to_string(i) + "\n";
    return text(palette);
}

struct SourceCase {
    std::string name;
    std::function<Bytes()> bytes;
    PaletteSourceKind kind;
    std::vector<SourceColour> colours;
    std::string error;   // empty for a palette that is read
};

void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

class ReadPaletteSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(ReadPaletteSource, TellsTheKindByContentAndGivesTheColoursOrTheReason) {
    const SourceCase& c = GetParam();
    const Bytes bytes = c.bytes();
    const PaletteSource source = read_palette_source(bytes);
    EXPECT_EQ(source.error, c.error);
    EXPECT_EQ(source.usable(), c.error.empty());
    if (c.error.empty()) {
        EXPECT_EQ(source.kind, c.kind);
    }
    const std::vector<SourceColour> read(source.colours.begin(), source.colours.begin() + source.count);
    EXPECT_EQ(read, c.colours);
}

const std::string too_many_17 = "a palette of 17 colours; at most 16 can be set";
const std::string not_rgb = " is not a colour: red, green and blue from 0 to 255";
const std::string long_line = std::string(39, 'x') + "\xC3\xA9" + "tagere of colours";

INSTANTIATE_TEST_SUITE_P(
    Sources, ReadPaletteSource,
    ::testing::Values(
        SourceCase{"gimp_palette",
                   [] {
                       return text("GIMP Palette\nName: Dusk\nColumns: 4\n# made by hand\n\n  0   0   0\tBlack\n"
                                   "255 255 255\tWhite\n 18  52  86\tSlate blue\n");
                   },
                   PaletteSourceKind::gpl, {rgb(0x000000), rgb(0xFFFFFF), rgb(0x123456)}, ""},
        SourceCase{"jasc_palette_with_dos_line_ends",
                   [] { return text("JASC-PAL\r\n0100\r\n3\r\n0 0 170\r\n85 255 85\r\n1 2 3\r\n"); },
                   PaletteSourceKind::pal, {rgb(0x0000AA), rgb(0x55FF55), rgb(0x010203)}, ""},
        SourceCase{"hex_list_with_comments",
                   [] { return text("# dusk\n\n#000000\n55ff55\n#\n# 123456\nFFAA55\n"); },
                   PaletteSourceKind::hex, {rgb(0x000000), rgb(0x55FF55), rgb(0xFFAA55)}, ""},
        SourceCase{"six_digits_are_a_colour_not_a_number", [] { return text("000012"); }, PaletteSourceKind::hex,
                   {rgb(0x000012)}, ""},
        SourceCase{"sixteen_numbers", [] { return text("0,1,2,3,4,5,20,7,56,57,58,59,60,61,62,63"); },
                   PaletteSourceKind::numbers,
                   {number(0), number(1), number(2), number(3), number(4), number(5), number(20), number(7),
                    number(56), number(57), number(58), number(59), number(60), number(61), number(62), number(63)},
                   ""},
        SourceCase{"quillmar_listing",
                   [] { return text("a 00h 000000 #000000\nb 14h 010100 #AA5500 (the file holds A8h 55h 00h)\nc 3Fh 111111 #FFFFFF\n"); },
                   PaletteSourceKind::listing, {number(0), number(0x14), number(0x3F)}, ""},
        SourceCase{"quillmar_listing_out_of_order", [] { return text("a 00h 000000 #000000\nc 01h 000001 #0000AA\n"); },
                   PaletteSourceKind::listing, {},
                   "line 2: \"c 01h 000001 #0000AA\" is not register b as quillmar --palette lists it"},
        SourceCase{"quillmar_json",
                   [] { return text("[\n    {\"register\": \"a\", \"number\": 0},\n    {\"register\": \"b\", \"number\": 57}\n  ]\n"); },
                   PaletteSourceKind::json, {number(0), number(57)}, ""},
        SourceCase{"fewer_numbers_with_blanks", [] { return text(" 1, 9 ,63\n"); }, PaletteSourceKind::numbers,
                   {number(1), number(9), number(63)}, ""},
        SourceCase{"pcx_picture_as_the_program_loads_it", [] { return small_picture(shaded_colours); },
                   PaletteSourceKind::pcx, registers_of(shaded_colours), ""},
        SourceCase{"packed_pcx_picture",
                   [] { return testing::pcx_packed_picture(8, 2, [](int x, int) { return x; }, shaded_colours); },
                   PaletteSourceKind::pcx, registers_of(shaded_colours), ""},

        SourceCase{"seventeen_gimp_colours", [] { return gimp_palette_of(17); }, PaletteSourceKind::gpl, {},
                   too_many_17},
        SourceCase{"seventeen_numbers", [] { return comma_numbers(17); }, PaletteSourceKind::numbers, {}, too_many_17},
        SourceCase{"numbers_without_end", [] { return comma_numbers(100000); }, PaletteSourceKind::numbers, {},
                   "a palette of more than 256 colours; at most 16 can be set"},
        SourceCase{"jasc_count_of_256",
                   [] { return text("JASC-PAL\n0100\n256\n0 0 0\n"); }, PaletteSourceKind::pal, {},
                   "a palette of 256 colours; at most 16 can be set"},
        SourceCase{"gimp_palette_without_colours", [] { return text("GIMP Palette\nName: Empty\n"); },
                   PaletteSourceKind::gpl, {}, "a palette without colours: there is nothing to set"},

        SourceCase{"gimp_component_over_255", [] { return text("GIMP Palette\n0 0 0\tBlack\n300 0 0\tToo red\n"); },
                   PaletteSourceKind::gpl, {}, "line 3: \"300 0 0\tToo red\"" + not_rgb + ", then its name"},
        SourceCase{"gimp_line_of_two_components", [] { return text("GIMP Palette\n# a comment\n12 34\n"); },
                   PaletteSourceKind::gpl, {}, "line 3: \"12 34\"" + not_rgb + ", then its name"},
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
        SourceCase{"hex_line_of_another_kind", [] { return text("000000\nbanana\n"); }, PaletteSourceKind::hex, {},
                   "line 2: \"banana\" is not a colour RRGGBB"},
        SourceCase{"number_past_63", [] { return text("0,64"); }, PaletteSourceKind::numbers, {},
                   "colour 2 \"64\" is not an EGA colour number from 0 to 63"},
        SourceCase{"hex_written_number", [] { return text("14h,1"); }, PaletteSourceKind::numbers, {},
                   "colour 1 \"14h\" is not an EGA colour number from 0 to 63"},
        SourceCase{"two_commas", [] { return text("1,,2"); }, PaletteSourceKind::numbers, {}, "colour 2 is empty"},

        SourceCase{"plain_text", [] { return text("Notes for the title picture\n"); }, PaletteSourceKind::numbers, {},
                   "not a palette: \"Notes for the title picture\" is not how a GIMP or JASC palette, a list of "
                   "RRGGBB colours or EGA colour numbers begin"},
        SourceCase{"long_line_cut_before_a_character", [] { return text(long_line); }, PaletteSourceKind::numbers,
                   {},
                   "not a palette: \"" + std::string(39, 'x') +
                       "...\" is not how a GIMP or JASC palette, a list of RRGGBB colours or EGA colour numbers "
                       "begin"},
        SourceCase{"nothing", [] { return Bytes{}; }, PaletteSourceKind::numbers, {}, "not a palette: it is empty"},
        SourceCase{"blank_lines", [] { return text(" \n\r\n\t\n"); }, PaletteSourceKind::numbers, {},
                   "not a palette: it is empty"},
        SourceCase{"png_picture",
                   [] {
                       return testing::joined({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H',
                                                'D', 'R'},
                                               testing::random_data(7, 200)});
                   },
                   PaletteSourceKind::numbers, {}, "not a palette: it holds binary data and is not a PCX picture"},
        SourceCase{"pcx_of_256_colours", picture_of_256_colours, PaletteSourceKind::pcx, {},
                   "a 256-colour picture (1 plane of 8 bits); only 16-colour pictures can be edited"},
        SourceCase{"pcx_cut_short",
                   [] {
                       Bytes image = small_picture(testing::ega_colours);
                       image.resize(60);
                       return image;
                   },
                   PaletteSourceKind::pcx, {}, "not a palette: a PCX picture cut short in its header (60 of 128 bytes)"}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillmar
