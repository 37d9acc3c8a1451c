// The EGA colour that stands for a colour from elsewhere: CIEDE2000 as its
// authors' published pairs have it, CIELAB as the usual tables give sRGB's
// primaries, and the EGA colour each colour goes to.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "picture/nearest_ega.h"

namespace quillmar {
namespace {

struct PublishedPair {
    Lab first;
    Lab second;
    double delta_e;
};

// Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data, and mathematical
// observations", Color Research and Application 30 (2005), table 1. Pairs
// 7 to 16 go across the jumps of the hue angle and of the mean hue.
constexpr PublishedPair published_pairs[] = {
    {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
    {{50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
    {{50.0, 2.8361, -74.0200}, {50.0, 0.0, -82.7485}, 3.4412},
    {{50.0, -1.3802, -84.2814}, {50.0, 0.0, -82.7485}, 1.0000},
    {{50.0, -1.1848, -84.8006}, {50.0, 0.0, -82.7485}, 1.0000},
    {{50.0, -0.9009, -85.5211}, {50.0, 0.0, -82.7485}, 1.0000},
    {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
    {{50.0, -1.0, 2.0}, {50.0, 0.0, 0.0}, 2.3669},
    {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0009}, 7.1792},
    {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0010}, 7.1792},
    {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0011}, 7.2195},
    {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0012}, 7.2195},
    {{50.0, -0.001, 2.49}, {50.0, 0.0009, -2.49}, 4.8045},
    {{50.0, -0.001, 2.49}, {50.0, 0.0010, -2.49}, 4.8045},
    {{50.0, -0.001, 2.49}, {50.0, 0.0011, -2.49}, 4.7461},
    {{50.0, 2.5, 0.0}, {50.0, 0.0, -2.5}, 4.3065},
    {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
    {{50.0, 2.5, 0.0}, {61.0, -5.0, 29.0}, 22.8977},
    {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
    {{50.0, 2.5, 0.0}, {58.0, 24.0, 15.0}, 19.4535},
    {{50.0, 2.5, 0.0}, {50.0, 3.1736, 0.5854}, 1.0000},
    {{50.0, 2.5, 0.0}, {50.0, 3.2972, 0.0}, 1.0000},
    {{50.0, 2.5, 0.0}, {50.0, 1.8634, 0.5757}, 1.0000},
    {{50.0, 2.5, 0.0}, {50.0, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(DeltaE2000, GivesThePublishedDifferenceOfEveryPairEitherWayRound) {
    int pair_number = 0;
    for (const PublishedPair& pair : published_pairs) {
        ++pair_number;
        EXPECT_NEAR(delta_e_2000(pair.first, pair.second), pair.delta_e, 0.00005) << "pair " << pair_number;
        EXPECT_NEAR(delta_e_2000(pair.second, pair.first), pair.delta_e, 0.00005) << "pair " << pair_number;
    }
}

TEST(LabFromRgb, PutsWhiteBlackAndThePrimariesWhereTheSrgbTablesDo) {
    struct Case {
        Rgb colour;
        Lab lab;
    };
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF}, {100.0, 0.0, 0.0}},   {{0x00, 0x00, 0x00}, {0.0, 0.0, 0.0}},
        {{0x77, 0x77, 0x77}, {50.03, 0.0, 0.0}},   {{0xFF, 0x00, 0x00}, {53.24, 80.09, 67.20}},
        {{0x00, 0xFF, 0x00}, {87.73, -86.18, 83.18}}, {{0x00, 0x00, 0xFF}, {32.30, 79.19, -107.86}},
    };
    for (const Case& c : cases) {
        const Lab lab = lab_from_rgb(c.colour);
        SCOPED_TRACE(::testing::Message() << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue});
        EXPECT_NEAR(lab.lightness, c.lab.lightness, 0.01);
        EXPECT_NEAR(lab.a, c.lab.a, 0.01);
        EXPECT_NEAR(lab.b, c.lab.b, 0.01);
    }
}

TEST(NearestEga, EachOfTheSixtyFourColoursIsItsOwnValueAndNotMoved) {
    for (int value = 0; value < 64; ++value) {
        const NearestEga nearest = nearest_ega(palette_rgb(static_cast<std::uint8_t>(value)));
        EXPECT_EQ(nearest.value, value);
        EXPECT_FALSE(nearest.moved) << value;
    }
}

TEST(NearestEga, TakesAColourOffTheEgasToTheOneThatLooksNearest) {
    struct Case {
        Rgb colour;
        PaletteValue value;
    };
    const Case cases[] = {
        {{0xFE, 0x00, 0x00}, 0x24},   // a step from FF0000
        {{0x00, 0x01, 0xAB}, 0x01},   // a step from 0000AA
        // Mid grey is nearer AAAAAA's lightness than 555555's: CIEDE2000
        // weighs a lightness difference less the further it is from 50.
        {{0x7F, 0x7F, 0x7F}, 0x07},
        {{0x40, 0x40, 0x40}, 0x38},
        // Where the plain distance between the bytes would take 0055AA, the
        // eye sees a blue nearer 0000AA.
        {{0x00, 0x33, 0x99}, 0x01},
        {{0xFF, 0x80, 0x00}, 0x2E},   // FFAA55, where the bytes' distance would take FF5500
    };
    for (const Case& c : cases) {
        const NearestEga nearest = nearest_ega(c.colour);
        EXPECT_EQ(nearest.value, c.value) << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue};
        EXPECT_TRUE(nearest.moved);
    }
}

// Over a grid of colours: no EGA colour is nearer than the one taken, and
// none as near has a lower number.
TEST(NearestEga, NoOtherValueIsNearerOrAsNearWithALowerNumber) {
    for (int red = 0; red < 256; red += 51) {
        for (int green = 0; green < 256; green += 51) {
            for (int blue = 0; blue < 256; blue += 51) {
                const Rgb colour{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                 static_cast<std::uint8_t>(blue)};
                const Lab lab = lab_from_rgb(colour);
                const PaletteValue taken = nearest_ega(colour).value;
                const double taken_difference = delta_e_2000(lab, lab_from_rgb(palette_rgb(taken)));
                for (int value = 0; value < 64; ++value) {
                    const double difference = delta_e_2000(lab, lab_from_rgb(palette_rgb(static_cast<std::uint8_t>(value))));
                    if (value < taken) {
                        EXPECT_GT(difference, taken_difference) << red << "," << green << "," << blue << " vs " << value;
                    } else {
                        EXPECT_GE(difference, taken_difference) << red << "," << green << "," << blue << " vs " << value;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace quillmar
