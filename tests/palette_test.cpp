// The colour map and the palette registers: the two conversions, loading the
// registers, and saving the palette back into the file in place.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "driver/program.h"
#include "picture/palette.h"
#include "platform/memory_files.h"
#include "platform/pc.h"
#include "opened_picture.h"

namespace quillmar {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct ToPaletteCase {
    std::string name;
    ColormapEntry entry;
    PaletteValue value;
};

void PrintTo(const ToPaletteCase& c, std::ostream* out) { *out << c.name; }

class ColormapToPalette : public ::testing::TestWithParam<ToPaletteCase> {};

TEST_P(ColormapToPalette, TakesTheTopTwoBitsOfEachComponent) {
    const ToPaletteCase& c = GetParam();
    EXPECT_EQ(colormap_to_palette(c.entry.red, c.entry.green, c.entry.blue), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ColormapToPalette,
    ::testing::Values(ToPaletteCase{"black", {0x00, 0x00, 0x00}, 0x00},
                    ToPaletteCase{"low_six_bits_do_not_count", {0x3F, 0x3F, 0x3F}, 0x00},
                    ToPaletteCase{"red_low", {0x40, 0x00, 0x00}, 0x20},
                    ToPaletteCase{"red_high", {0x80, 0x00, 0x00}, 0x04},
                    ToPaletteCase{"green_low", {0x00, 0x7F, 0x00}, 0x10},
                    ToPaletteCase{"green_high", {0x00, 0xBF, 0x00}, 0x02},
                    ToPaletteCase{"blue_low", {0x00, 0x00, 0x55}, 0x08},
                    ToPaletteCase{"blue_high", {0x00, 0x00, 0xAA}, 0x01},
                    ToPaletteCase{"levels_55_aa_ff", {0x55, 0xAA, 0xFF}, 0x2B},
                    ToPaletteCase{"white", {0xFF, 0xFF, 0xFF}, 0x3F},
                    ToPaletteCase{"white_of_the_old_levels", {0xC0, 0xC0, 0xC0}, 0x3F}),
    [](const ::testing::TestParamInfo<ToPaletteCase>& info) { return info.param.name; });

class PaletteToColormap : public ::testing::TestWithParam<ToPaletteCase> {};

TEST_P(PaletteToColormap, WritesTheLevelsTheDisplayShows) {
    const ToPaletteCase& c = GetParam();
    EXPECT_EQ(palette_to_colormap(c.value), c.entry);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PaletteToColormap,
    ::testing::Values(ToPaletteCase{"black", {0x00, 0x00, 0x00}, 0x00},
                    ToPaletteCase{"white", {0xFF, 0xFF, 0xFF}, 0x3F},
                    ToPaletteCase{"one_bit_of_each_kind", {0x55, 0xAA, 0xFF}, 0x2B},
                    ToPaletteCase{"bright_red", {0xFF, 0x00, 0x00}, 0x24},
                    ToPaletteCase{"brown", {0xAA, 0x55, 0x00}, 0x14},
                    ToPaletteCase{"bright_blue", {0x00, 0x00, 0xFF}, 0x09}),
    [](const ::testing::TestParamInfo<ToPaletteCase>& info) { return info.param.name; });

TEST(PaletteRoundTrip, EveryRegisterValueComesBackFromItsColormapEntry) {
    for (int value = 0; value < 64; ++value) {
        const ColormapEntry entry = palette_to_colormap(static_cast<PaletteValue>(value));
        EXPECT_EQ(colormap_to_palette(entry.red, entry.green, entry.blue), value) << "value " << value;
    }
}

TEST(PaletteRoundTrip, EveryEntryOfTheFourLevelsComesBackByteForByte) {
    const std::array<std::uint8_t, 4> levels = {0x00, 0x55, 0xAA, 0xFF};
    for (std::uint8_t red : levels) {
        for (std::uint8_t green : levels) {
            for (std::uint8_t blue : levels) {
                const ColormapEntry entry{red, green, blue};
                EXPECT_EQ(palette_to_colormap(colormap_to_palette(red, green, blue)), entry)
                    << int(red) << " " << int(green) << " " << int(blue);
            }
        }
    }
}

using Machine = testing::OpenedPicture;

using Colormap = std::array<ColormapEntry, 16>;

// The EGA's own colours at the levels 00h, 55h, AAh, FFh, and their values.
constexpr Colormap ega_colours = {{{0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
                                   {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
                                   {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
                                   {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}}};
constexpr PaletteTable ega_values = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                     0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// The same colours as an older writer stored them, at 00h, 40h, 80h, C0h.
constexpr Colormap ega_colours_old_levels = {
    {{0x00, 0x00, 0x00}, {0x00, 0x00, 0x80}, {0x00, 0x80, 0x00}, {0x00, 0x80, 0x80},
     {0x80, 0x00, 0x00}, {0x80, 0x00, 0x80}, {0x80, 0x40, 0x00}, {0x80, 0x80, 0x80},
     {0x40, 0x40, 0x40}, {0x40, 0x40, 0xC0}, {0x40, 0xC0, 0x40}, {0x40, 0xC0, 0xC0},
     {0xC0, 0x40, 0x40}, {0xC0, 0x40, 0xC0}, {0xC0, 0xC0, 0x40}, {0xC0, 0xC0, 0xC0}}};

// A file of `size` bytes of varied content with `colormap` at bytes 16 to 63.
Bytes picture_file(const Colormap& colormap, std::size_t size) {
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 151 + 7);
    for (std::size_t i = 0; i < colormap.size(); ++i) {
        image[16 + 3 * i] = colormap[i].red;
        image[17 + 3 * i] = colormap[i].green;
        image[18 + 3 * i] = colormap[i].blue;
    }
    return image;
}

TEST(LoadPalette, FillsTheTableAndProgramsEveryRegister) {
    Colormap colormap = ega_colours;
    colormap[0] = {0x55, 0xAA, 0xFF};   // so that register 0 differs from the mode's default
    colormap[6] = {0x3F, 0xC0, 0x7F};
    auto machine = std::make_unique<Machine>(picture_file(colormap, 4000));

    load_palette(machine->program);

    PaletteTable expected = ega_values;
    expected[0] = 0x2B;
    expected[6] = 0x1A;
    EXPECT_EQ(machine->program.palette_table, expected);
    const auto& registers = machine->pc.card.attribute.palette;
    EXPECT_EQ(PaletteTable(registers), expected);
    EXPECT_TRUE(machine->pc.card.display_enabled());
}

TEST(LoadPalette, OldLevelsLoadAsTheFourLevelsDo) {
    auto old_levels = std::make_unique<Machine>(picture_file(ega_colours_old_levels, 200));
    load_palette(old_levels->program);
    EXPECT_EQ(old_levels->program.palette_table, ega_values);
}

// Everything outside bytes 16 to 63 is the file as it was.
void expect_same_outside_colormap(const Bytes& before, const Bytes& after) {
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i >= 16 && i < 64) continue;
        ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
}

TEST(WriteBackPalette, UneditedFourLevelMapRewritesTheFileByteForByte) {
    const Bytes original = picture_file(ega_colours, 100'000);
    auto machine = std::make_unique<Machine>(original);
    load_palette(machine->program);

    EXPECT_FALSE(write_back_palette(machine->program));

    EXPECT_EQ(machine->files.image(), original);
    EXPECT_EQ(machine->files.writes(), 1);
    EXPECT_EQ(machine->files.commits(), 1);
}

TEST(WriteBackPalette, EditsLandInTheColormapAndNowhereElse) {
    const Bytes original = picture_file(ega_colours, 70'000);
    auto machine = std::make_unique<Machine>(original);
    load_palette(machine->program);
    machine->program.palette_table[3] = 0x2B;
    machine->program.palette_table[15] = 0x00;

    EXPECT_FALSE(write_back_palette(machine->program));

    const Bytes& saved = machine->files.image();
    expect_same_outside_colormap(original, saved);
    EXPECT_EQ(Bytes(saved.begin() + 25, saved.begin() + 28), (Bytes{0x55, 0xAA, 0xFF}));
    EXPECT_EQ(Bytes(saved.begin() + 61, saved.begin() + 64), (Bytes{0x00, 0x00, 0x00}));
    EXPECT_EQ(Bytes(saved.begin() + 16, saved.begin() + 25), Bytes(original.begin() + 16, original.begin() + 25));
    EXPECT_EQ(Bytes(saved.begin() + 28, saved.begin() + 61), Bytes(original.begin() + 28, original.begin() + 61));
}

TEST(WriteBackPalette, OldLevelsAreSavedAtTheFourLevelsAndReloadTheSame) {
    const Bytes original = picture_file(ega_colours_old_levels, 128);
    auto machine = std::make_unique<Machine>(original);
    load_palette(machine->program);

    EXPECT_FALSE(write_back_palette(machine->program));

    const Bytes& saved = machine->files.image();
    expect_same_outside_colormap(original, saved);
    EXPECT_EQ(saved, picture_file(ega_colours, 128)) << "a header-only file keeps its 128 bytes";
    auto reloaded = std::make_unique<Machine>(saved);
    load_palette(reloaded->program);
    EXPECT_EQ(reloaded->program.palette_table, ega_values);
}

struct SaveFaultCase {
    std::string name;
    FailingCall failing;
    int writes;    // write calls made before the fault
    int commits;   // commit calls made before the fault
};

void PrintTo(const SaveFaultCase& c, std::ostream* out) { *out << c.name; }

class SaveFault : public ::testing::TestWithParam<SaveFaultCase> {};

TEST_P(SaveFault, IsHandedBackAndStopsTheSave) {
    const SaveFaultCase& c = GetParam();
    const Bytes original = picture_file(ega_colours, 3000);
    auto machine = std::make_unique<Machine>(original);
    load_palette(machine->program);
    machine->program.palette_table[1] = 0x3F;
    machine->files.fail(c.failing, ENOSPC);

    const Fault fault = write_back_palette(machine->program);

    EXPECT_TRUE(fault);
    EXPECT_EQ(fault.os_error, ENOSPC);
    EXPECT_EQ(machine->files.writes(), c.writes);
    EXPECT_EQ(machine->files.commits(), c.commits);
    expect_same_outside_colormap(original, machine->files.image());
}

INSTANTIATE_TEST_SUITE_P(
    FailingCalls, SaveFault,
    ::testing::Values(SaveFaultCase{"seek", FailingCall::seek, 0, 0},
                    SaveFaultCase{"write", FailingCall::write, 1, 0},
                    SaveFaultCase{"short_write", FailingCall::short_write, 1, 0},
                    SaveFaultCase{"commit", FailingCall::commit, 1, 1}),
    [](const ::testing::TestParamInfo<SaveFaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillmar
