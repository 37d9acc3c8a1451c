// Ctrl+V's text: EGA colour numbers and colours as other programs write
// them, a colour off the EGA's taken to the nearest, and what is neither.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "picture/colour_text.h"

namespace quillmar {
namespace {

// Each case hands one text to ega_colour_of_text and compares the answer with the expected one: an
// EGA number from 0 to 3Fh with a flag telling whether the colour had to be moved to reach it, or
// nothing when the text is no colour. The table covers the accepted spellings first, then colours
// between the EGA's levels, then refused texts.
struct ColourTextCase {
    const char* name;
    std::string text;
    std::optional<NearestEga> expected;
};

void PrintTo(const ColourTextCase& c, std::ostream* out) { *out << c.name; }

class ColourTextTest : public ::testing::TestWithParam<ColourTextCase> {};

TEST_P(ColourTextTest, GivesTheEgaColour) {
    const ColourTextCase& c = GetParam();
    const std::optional<NearestEga> got = ega_colour_of_text(c.text);
    // This has to end the test on a mismatch: past it, a value in `got` means there is one in
    // `expected`, which the lines below dereference.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
        EXPECT_EQ(got->value, c.expected->value);
        EXPECT_EQ(got->moved, c.expected->moved);
    }
}

// 14h is 20 in decimal and #AA5500 as a colour: bit 2 gives red AAh, bit 4 gives green 55h.
constexpr NearestEga brown{0x14, false};

// The levels are 00h, 55h, AAh and FFh, so #A05A0A goes to AA, 55, 00 and is marked as moved.
// "000012" is read as six hex digits, blue 12h, which falls to 0; "3F" has neither a hex mark nor
// six digits and is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColourTextTest,
    ::testing::Values(
        ColourTextCase{"hex_number", "14h", brown}, ColourTextCase{"hex_number_capital", "14H", brown},
        ColourTextCase{"c_hex_number", "0x14", brown}, ColourTextCase{"decimal_number", "20", brown},
        ColourTextCase{"the_last_number", "63", NearestEga{0x3F, false}},
        ColourTextCase{"hash_colour", "#AA5500", brown}, ColourTextCase{"bare_colour", "aa5500", brown},
        ColourTextCase{"css_colour", "rgb(170,85,0)", brown},
        ColourTextCase{"css_colour_with_blanks_and_capitals", " RGB( 170 , 85 ,0 )\n", brown},
        ColourTextCase{"blanks_around", "\t0x14 \r\n", brown},
        // Off the EGA's levels: the nearest, and told.
        ColourTextCase{"near_brown", "#A05A0A", NearestEga{0x14, true}},
        ColourTextCase{"six_decimal_digits_are_a_colour", "000012", NearestEga{0x00, true}},
        ColourTextCase{"number_over_63", "64", std::nullopt}, ColourTextCase{"hex_over_3f", "40h", std::nullopt},
        ColourTextCase{"hex_without_digits", "0x", std::nullopt},
        ColourTextCase{"two_hex_digits_alone", "3F", std::nullopt},
        ColourTextCase{"short_colour", "#AA55", std::nullopt},
        ColourTextCase{"colour_with_alpha", "#AA5500FF", std::nullopt},
        ColourTextCase{"css_level_over_255", "rgb(256,0,0)", std::nullopt},
        ColourTextCase{"css_two_levels", "rgb(1,2)", std::nullopt},
        ColourTextCase{"css_four_levels", "rgb(1,2,3,4)", std::nullopt},
        ColourTextCase{"negative", "-1", std::nullopt}, ColourTextCase{"words", "brown", std::nullopt},
        ColourTextCase{"empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
