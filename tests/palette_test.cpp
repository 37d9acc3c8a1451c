// The colour map and the palette registers: the two conversions, loading the
// registers, and saving the palette back into the file in place.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "driver/program.h"
#include "display/palette_loading.h"
#include "picture/palette.h"
#include "support/memory_files.h"
#include "machine/pc.h"
#include "opened_picture.h"
#include "pcx_builder.h"

namespace quillmar {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct ToPaletteCase {
    // Also serves as the suffix of the generated test name, so it must be unique within its suite
    // and hold only letters, digits and underscores, which is all GoogleTest accepts there.
    std::string name;
    // Input in the colormap-to-palette suite and expected result in the reverse suite. In the
    // reverse suite only 00h, 55h, AAh and FFh can appear, because those are the levels a register
    // value expands to.
    ColormapEntry entry;
    PaletteValue value;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as the struct. It makes a failure show the case's name instead of a dump of its bytes.
void PrintTo(const ToPaletteCase& c, std::ostream* out) { *out << c.name; }

// Kept apart from the reverse fixture because the conversion to a register value loses
// information: 3Fh and 00h both give level 0, so such rows could not be run backwards.
class ColormapToPalette : public ::testing::TestWithParam<ToPaletteCase> {};

// The upper of a component's two bits goes to the low half of the value and the lower bit to the
// high half. For 55h, AAh, FFh the levels are 1, 2 and 3: red gives 20h, green gives 02h, blue
// gives 08h + 01h, together 2Bh.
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

// Each two-bit level expands to level * 55h. Brown, 14h, has bits 10h (green low) and 04h (red
// high), so red is level 2, AAh, green is level 1, 55h, and blue stays 00h.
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

// Covers all 64 six-bit values, which shows that no two of them share a colormap entry. A load
// after a save therefore gives back the same registers.
TEST(PaletteRoundTrip, EveryRegisterValueComesBackFromItsColormapEntry) {
    // The counter is an int so that it prints as a number in the failure message; it is narrowed
    // only for the call.
    for (int value = 0; value < 64; ++value) {
        const ColormapEntry entry = palette_to_colormap(static_cast<PaletteValue>(value));
        EXPECT_EQ(colormap_to_palette(entry.red, entry.green, entry.blue), value) << "value " << value;
    }
}

// The opposite direction holds only for components already at one of the four levels. The three
// loops try all 4 * 4 * 4 = 64 such entries.
TEST(PaletteRoundTrip, EveryEntryOfTheFourLevelsComesBackByteForByte) {
    const std::array<std::uint8_t, 4> levels = {0x00, 0x55, 0xAA, 0xFF};
    for (std::uint8_t red : levels) {
        for (std::uint8_t green : levels) {
            for (std::uint8_t blue : levels) {
                const ColormapEntry entry{red, green, blue};
                // The comparison is on the whole entry, so a swap of two components would fail as
                // well as a wrong level. The casts to int below make the bytes print as numbers,
                // not characters.
                EXPECT_EQ(palette_to_colormap(colormap_to_palette(red, green, blue)), entry)
                    << int(red) << " " << int(green) << " " << int(blue);
            }
        }
    }
}

using testing::OpenedPicture;

using testing::Colormap;
using testing::ega_colours;

// The EGA's own colours (testing::ega_colours) as register values.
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
    // The size must be at least 64, or the colormap loop would write past the end. The smallest
    // file built in these tests has 128 bytes.
    Bytes image(size);
    // The multiplier is odd, so the pattern repeats only after 256 bytes and neighbours always
    // differ: 07h, 9Eh, 35h and so on. A stray or shifted write is thus very likely to show up in
    // a comparison.
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 151 + 7);
    for (std::size_t i = 0; i < colormap.size(); ++i) {
        // Entries are packed as red, green, blue with no gaps. Entry 15's blue byte is at 16 + 45
        // + 2 = 63, the last byte of the map.
        for (std::size_t c = 0; c < 3; ++c) image[16 + 3 * i + c] = colormap[i][c];
    }
    return image;
}

TEST(LoadPalette, FillsTheTableAndProgramsEveryRegister) {
    Colormap colormap = ega_colours;
    colormap[0] = {0x55, 0xAA, 0xFF};   // so that register 0 differs from the mode's default
    // Components just below and on the level boundaries: 3Fh is level 0, C0h is level 3 and 7Fh is
    // level 1. That is 10h + 02h for green and 08h for blue, the 1Ah expected below.
    colormap[6] = {0x3F, 0xC0, 0x7F};
    auto machine = std::make_unique<OpenedPicture>(picture_file(colormap, 4000));

    load_palette(PictureHeader(machine->program.stream.read_buffer), machine->program.editor.palette_table, machine->program.video);

    PaletteTable expected = ega_values;
    expected[0] = 0x2B;
    expected[6] = 0x1A;
    EXPECT_EQ(machine->program.editor.palette_table, expected);
    const auto& registers = machine->pc.card.attribute.palette;
    // The table in memory and the card's registers are checked separately, since filling one does
    // not prove that the other was programmed.
    EXPECT_EQ(PaletteTable(registers), expected);
    // Loading an EGA's palette registers cuts the display off from the palette until the attribute
    // controller is told to resume, so a load that stopped after the last register would leave the
    // screen blank.
    EXPECT_TRUE(machine->pc.card.display_enabled());
}

// 40h, 80h and C0h have the same top two bits as 55h, AAh and FFh. Brown stored as 80h, 40h, 00h
// gives 04h + 10h = 14h, just as AAh, 55h, 00h does.
TEST(LoadPalette, OldLevelsLoadAsTheFourLevelsDo) {
    auto old_levels = std::make_unique<OpenedPicture>(picture_file(ega_colours_old_levels, 200));
    load_palette(PictureHeader(old_levels->program.stream.read_buffer), old_levels->program.editor.palette_table, old_levels->program.video);
    EXPECT_EQ(old_levels->program.editor.palette_table, ega_values);
}

// Everything outside bytes 16 to 63 is the file as it was.
void expect_same_outside_colormap(const Bytes& before, const Bytes& after) {
    // An assertion that fails here leaves only this helper, not the calling test. It still has to
    // come first, because the loop indexes both vectors by the size of the first.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i >= 16 && i < 64) continue;
        ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
}

TEST(WriteBackPalette, UneditedFourLevelMapRewritesTheFileByteForByte) {
    const Bytes original = picture_file(ega_colours, 100'000);
    auto machine = std::make_unique<OpenedPicture>(original);
    load_palette(PictureHeader(machine->program.stream.read_buffer), machine->program.editor.palette_table, machine->program.video);

    // A Fault converts to true when something failed, so false means that the save succeeded.
    EXPECT_FALSE(write_back_palette(machine->program.editor.palette_table, machine->program.stream.read_buffer, machine->program.file));

    EXPECT_EQ(machine->files.image(), original);
    // A save with no edits still writes and commits once; it is not skipped.
    EXPECT_EQ(machine->files.writes(), 1);
    EXPECT_EQ(machine->files.commits(), 1);
}

TEST(WriteBackPalette, EditsLandInTheColormapAndNowhereElse) {
    const Bytes original = picture_file(ega_colours, 70'000);
    auto machine = std::make_unique<OpenedPicture>(original);
    load_palette(PictureHeader(machine->program.stream.read_buffer), machine->program.editor.palette_table, machine->program.video);
    // Only the table is edited, not the card's registers, because the save takes its values from
    // the table.
    machine->program.editor.palette_table[3] = 0x2B;
    machine->program.editor.palette_table[15] = 0x00;

    EXPECT_FALSE(write_back_palette(machine->program.editor.palette_table, machine->program.stream.read_buffer, machine->program.file));

    const Bytes& saved = machine->files.image();
    expect_same_outside_colormap(original, saved);
    // Register 3's entry starts at 16 + 3 * 3 = 25, and 2Bh expands to 55h, AAh, FFh. Register
    // 15's entry starts at 16 + 45 = 61.
    EXPECT_EQ(Bytes(saved.begin() + 25, saved.begin() + 28), (Bytes{0x55, 0xAA, 0xFF}));
    EXPECT_EQ(Bytes(saved.begin() + 61, saved.begin() + 64), (Bytes{0x00, 0x00, 0x00}));
    // The entries between and before the edited ones are compared as well, since the helper above
    // skips the entire colormap.
    EXPECT_EQ(Bytes(saved.begin() + 16, saved.begin() + 25), Bytes(original.begin() + 16, original.begin() + 25));
    EXPECT_EQ(Bytes(saved.begin() + 28, saved.begin() + 61), Bytes(original.begin() + 28, original.begin() + 61));
}

// Colour bytes as real pictures hold them: shades between the EGA's levels.
constexpr Colormap odd_shades = {{{0x00, 0x00, 0x00}, {0x3F, 0x41, 0x7E}, {0x80, 0xBF, 0xC0}, {0xE6, 0xE3, 0xE3},
                                  {0x12, 0x34, 0x56}, {0x78, 0x9A, 0xBC}, {0xDE, 0xF0, 0x01}, {0x23, 0x45, 0x67},
                                  {0x89, 0xAB, 0xCD}, {0xEF, 0x40, 0x7F}, {0xFE, 0x81, 0x3E}, {0x55, 0xAA, 0xFF},
                                  {0xC1, 0x9F, 0x60}, {0x0F, 0xF0, 0x5A}, {0xA5, 0x69, 0x96}, {0xFF, 0xFF, 0xFE}}};

// One Space: the register's bit flipped in `palette_table`.
struct BitFlip {
    // From 0 to 15, the entry's position in the colormap.
    std::size_t register_index;
    // A mask to XOR in, not a bit number. It may hold several bits: 3Fh flips all six at once.
    PaletteValue bit;
};

struct LosslessSaveCase {
    std::string name;
    Colormap colormap;
    std::vector<BitFlip> flips;
    // An offset is 16 + 3 * register + component. With red_high_bit, register 3's red E6h is level
    // 3; clearing the 80h bit leaves level 1, so byte 25 becomes 55h while the two E3h bytes stay.
    std::vector<std::pair<std::size_t, std::uint8_t>> changed;   // file offset, new byte; nothing else changes
};

void PrintTo(const LosslessSaveCase& c, std::ostream* out) { *out << c.name; }

class LosslessSave : public ::testing::TestWithParam<LosslessSaveCase> {};

// A component whose level is unchanged keeps its original byte, and one whose level changed gets
// the new level's standard byte. In both_bits_of_one_component, green 41h goes from level 1 to
// level 2 and is stored as AAh, while its neighbours 3Fh and 7Eh are kept.
TEST_P(LosslessSave, ChangesOnlyTheBytesOfEditedLevels) {
    const LosslessSaveCase& c = GetParam();
    const Bytes original = picture_file(c.colormap, 5000);
    auto machine = std::make_unique<OpenedPicture>(original);
    load_palette(PictureHeader(machine->program.stream.read_buffer), machine->program.editor.palette_table, machine->program.video);
    // Flips are XORed in order, so the same flip given twice cancels out. The edit_undone case
    // relies on this to show that the save compares levels and does not remember that a key was
    // pressed.
    for (const BitFlip& flip : c.flips) machine->program.editor.palette_table[flip.register_index] ^= flip.bit;

    EXPECT_FALSE(write_back_palette(machine->program.editor.palette_table, machine->program.stream.read_buffer, machine->program.file));

    Bytes expected = original;
    for (const auto& [offset, byte] : c.changed) expected[offset] = byte;
    EXPECT_EQ(machine->files.image(), expected);
    EXPECT_EQ(machine->files.writes(), 1) << "the 48 bytes go in one write, edited or not";
    EXPECT_EQ(machine->files.commits(), 1);
}

// Bits 5..0 are r g b R G B: the red byte of an entry holds r (40h) and R
// (80h), and so on. Register 3 of odd_shades is E6h E3h E3h, every component
// at level 3 (FFh); register 1 is 3Fh 41h 7Eh, levels 0, 1, 1.
INSTANTIATE_TEST_SUITE_P(
    Edits, LosslessSave,
    ::testing::Values(
        LosslessSaveCase{"no_edit_odd_shades", odd_shades, {}, {}},
        LosslessSaveCase{"no_edit_old_levels", ega_colours_old_levels, {}, {}},
        LosslessSaveCase{"no_edit_four_levels", ega_colours, {}, {}},
        LosslessSaveCase{"edit_undone", odd_shades, {{3, 0x04}, {3, 0x04}}, {}},
        LosslessSaveCase{"red_high_bit", odd_shades, {{3, 0x04}}, {{16 + 9, 0x55}}},
        LosslessSaveCase{"green_high_bit", odd_shades, {{3, 0x02}}, {{16 + 10, 0x55}}},
        LosslessSaveCase{"blue_high_bit", odd_shades, {{3, 0x01}}, {{16 + 11, 0x55}}},
        LosslessSaveCase{"red_low_bit", odd_shades, {{3, 0x20}}, {{16 + 9, 0xAA}}},
        LosslessSaveCase{"green_low_bit", odd_shades, {{3, 0x10}}, {{16 + 10, 0xAA}}},
        LosslessSaveCase{"blue_low_bit", odd_shades, {{3, 0x08}}, {{16 + 11, 0xAA}}},
        LosslessSaveCase{"level_0_raised", odd_shades, {{1, 0x20}}, {{16 + 3, 0x55}}},
        LosslessSaveCase{"both_bits_of_one_component", odd_shades, {{1, 0x10}, {1, 0x02}}, {{16 + 4, 0xAA}}},
        LosslessSaveCase{"old_level_edited", ega_colours_old_levels, {{15, 0x01}}, {{16 + 47, 0x55}}},
        LosslessSaveCase{"two_registers", odd_shades, {{0, 0x3F}, {15, 0x08}},
                         {{16, 0xFF}, {17, 0xFF}, {18, 0xFF}, {16 + 47, 0xAA}}}),
    [](const ::testing::TestParamInfo<LosslessSaveCase>& info) { return info.param.name; });

TEST(WriteBackPalette, SavedEditsReloadAsEdited) {
    auto machine = std::make_unique<OpenedPicture>(picture_file(odd_shades, 128));
    load_palette(PictureHeader(machine->program.stream.read_buffer), machine->program.editor.palette_table, machine->program.video);
    // Flips one bit in each component. Register 5 goes from 23h to 09h and register 9 from 3Ch to
    // 29h, so all six of their levels change.
    machine->program.editor.palette_table[5] ^= 0x2A;
    machine->program.editor.palette_table[9] ^= 0x15;
    // Copied before the save, so the final comparison is with the values as edited, whatever the
    // save does to the table.
    const PaletteTable edited = machine->program.editor.palette_table;

    EXPECT_FALSE(write_back_palette(machine->program.editor.palette_table, machine->program.stream.read_buffer, machine->program.file));

    EXPECT_EQ(machine->files.image().size(), 128u) << "a header-only file keeps its 128 bytes";
    // A second machine built from the saved image makes the reload depend on the file's bytes and
    // not on the first machine's buffer or table.
    auto reloaded = std::make_unique<OpenedPicture>(machine->files.image());
    load_palette(PictureHeader(reloaded->program.stream.read_buffer), reloaded->program.editor.palette_table, reloaded->program.video);
    EXPECT_EQ(reloaded->program.editor.palette_table, edited);
}

struct SaveFaultCase {
    std::string name;
    // The file operation that is made to fail during the save.
    FailingCall failing;
    int writes;    // write calls made before the fault
    int commits;   // commit calls made before the fault
};

void PrintTo(const SaveFaultCase& c, std::ostream* out) { *out << c.name; }

class SaveFault : public ::testing::TestWithParam<SaveFaultCase> {};

// After a failed seek nothing is written, and after a failed write nothing is committed. A short
// write takes a second write and a commit to restore what had landed, hence 2 and 1.
TEST_P(SaveFault, IsHandedBackAndStopsTheSave) {
    const SaveFaultCase& c = GetParam();
    const Bytes original = picture_file(ega_colours, 3000);
    auto machine = std::make_unique<OpenedPicture>(original);
    load_palette(PictureHeader(machine->program.stream.read_buffer), machine->program.editor.palette_table, machine->program.video);
    // A real edit, so the save has a changed entry to store when the fault strikes.
    machine->program.editor.palette_table[1] = 0x3F;
    // Armed only after the picture is opened and its palette loaded, so that the fault hits the
    // save and not the setup.
    machine->files.fail(c.failing, ENOSPC);

    const Fault fault = write_back_palette(machine->program.editor.palette_table, machine->program.stream.read_buffer, machine->program.file);

    EXPECT_TRUE(fault);
    // The system's error code has to reach the caller unchanged, even in the short-write case,
    // where further calls follow the failure.
    EXPECT_EQ(fault.os_error, ENOSPC);
    // The failing call is itself counted: the write case expects 1 write and the commit case 1
    // commit.
    EXPECT_EQ(machine->files.writes(), c.writes);
    EXPECT_EQ(machine->files.commits(), c.commits);
    // Leaves bytes 16 to 63 out, because a commit that fails comes after the new colormap has been
    // written.
    expect_same_outside_colormap(original, machine->files.image());
}

INSTANTIATE_TEST_SUITE_P(
    FailingCalls, SaveFault,
    ::testing::Values(SaveFaultCase{"seek", FailingCall::seek, 0, 0},
                    SaveFaultCase{"write", FailingCall::write, 1, 0},
                    SaveFaultCase{"short_write", FailingCall::short_write, 2, 1},   // the landed half put back
                    SaveFaultCase{"commit", FailingCall::commit, 1, 1}),
    [](const ::testing::TestParamInfo<SaveFaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillmar
