/*
 * Tests an emulated EGA card from its ports and memory accesses through to the RGB frame scanned
 * out of it. Most tests take a fresh card in mode 10h, set registers through pairs of index and
 * data ports, place known bytes straight in the planes, and then compare what one access, port
 * write or scan-out leaves. Grouped operations are held against simpler ones: a string write
 * against single accesses, a word OUT against two byte OUTs, a scan-out kernel against a plain
 * palette lookup. Port 3C0h takes index and data in turn, so tests read 3DAh where they must be
 * sure an index comes next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "chunky_view.h"
#include "machine/ega_card.h"
#include "machine/scan_out_kernels.h"
#include "machine/scan_out.h"

namespace quillmar {

// Test parameters show the kernel's name.
static void PrintTo(const ScanOutKernel& kernel, std::ostream* out) { *out << kernel.name; }

namespace {

using Planes = std::array<std::uint8_t, 4>;

// The chunky copy is kept from here on, as a shown screen's is.
std::unique_ptr<EgaCard> card_in_mode_10h() {
    auto card = std::make_unique<EgaCard>();
    card->set_mode_10h();
    (void)card->planes.chunky();
    return card;
}

// The order matters: the index written to 3C4h decides which register the byte at 3C5h reaches.
// Index 2 with value 04h, for example, opens plane 2 alone for writing. The index stays selected
// afterwards.
void set_sequencer(EgaCard& card, std::uint8_t index, std::uint8_t value) {
    card.out(0x3C4, index);
    card.out(0x3C5, value);
}

// The same pair of writes for the graphics controller, at 3CEh and 3CFh. The index register keeps
// the new index, which matters to tests that compare the complete register state.
void set_graphics(EgaCard& card, std::uint8_t index, std::uint8_t value) {
    card.out(0x3CE, index);
    card.out(0x3CF, value);
}

// Goes round the card's write path, so neither the map mask, the bit mask nor the latches affect
// what is stored. The chunky copy still follows, since store() keeps it up to date.
void put(EgaCard& card, std::uint16_t offset, Planes bytes) {
    for (int p = 0; p < 4; ++p) card.planes.store(p, offset, bytes[p]);
}

// Looks at the planes directly. Using read_memory() here would load the latches and spoil the
// tests that check them after a write.
Planes at(const EgaCard& card, std::uint16_t offset) {
    return {card.planes[0][offset], card.planes[1][offset], card.planes[2][offset],
            card.planes[3][offset]};
}

// --- Writes to display memory -------------------------------------------------

struct WriteCase {
    // Used as the test's name, so it must be unique in its suite and hold only letters, digits and
    // underscores.
    const char* name;
    std::uint8_t write_mode;
    std::uint8_t map_mask;
    // A 1 takes the bit from the data after rotation, set/reset and function; a 0 takes it from
    // the latch.
    std::uint8_t bit_mask;
    std::uint8_t set_reset;
    // Bit p switches plane p from the written byte to bit p of set_reset, spread over all eight
    // pixels.
    std::uint8_t enable_set_reset;
    std::uint8_t data_rotate;  // bits 0-2 count, bits 3-4 function
    std::uint8_t data;
    Planes expected;
};

std::ostream& operator<<(std::ostream& out, const WriteCase& c) { return out << c.name; }

// The latches are loaded from one offset, the write goes to another that holds
// different bytes, so the result shows which of the two each bit came from.
constexpr std::uint16_t latch_offset = 0x0100;
// Must stay more than one byte away from latch_offset, or storing the bytes beside the target
// would overwrite the source of the latches.
constexpr std::uint16_t target = 0x2000;
constexpr Planes latched = {0xF0, 0x0F, 0xFF, 0x00};
constexpr Planes before = {0x12, 0x34, 0x56, 0x78};
// Stored on both sides of the target, so a write that reaches one byte too far shows up.
constexpr Planes neighbour = {0xC3, 0x3C, 0x99, 0x66};

class WriteModeTest : public ::testing::TestWithParam<WriteCase> {};

// The read at latch_offset has to come just before the write, because it fills the latches that
// the bit mask, the functions and write mode 1 draw on. After the write the latches must still
// hold the same bytes, as a write does not load them.
TEST_P(WriteModeTest, OneWriteChangesTheEnabledPlanesAtItsOffsetOnly) {
    const WriteCase& c = GetParam();
    auto card = card_in_mode_10h();
    put(*card, latch_offset, latched);
    put(*card, target, before);
    put(*card, target - 1, neighbour);
    put(*card, target + 1, neighbour);

    set_sequencer(*card, 2, c.map_mask);
    set_graphics(*card, 0, c.set_reset);
    set_graphics(*card, 1, c.enable_set_reset);
    set_graphics(*card, 3, c.data_rotate);
    set_graphics(*card, 5, c.write_mode);
    set_graphics(*card, 8, c.bit_mask);
    (void)card->read_memory(latch_offset);
    card->write_memory(target, c.data);

    EXPECT_EQ(at(*card, target), c.expected);
    EXPECT_EQ(at(*card, target - 1), neighbour);
    EXPECT_EQ(at(*card, target + 1), neighbour);
    EXPECT_EQ(at(*card, latch_offset), latched);
    EXPECT_EQ(card->latches, latched);
    EXPECT_TRUE(testing::chunky_matches_planes(card->planes));
}

// Traced for the bit mask 3Ch with data 5Ah on plane 0: 5Ah AND 3Ch is 18h, latch F0h AND C3h is
// C0h, together D8h. In "xor_then_bit_mask" the function comes first: FFh XOR F0h = 0Fh, and the
// upper half then comes from the latch, giving FFh. Mode 1 ignores both data and bit mask, but
// plane 2, closed by the map mask, keeps its 56h.
INSTANTIATE_TEST_SUITE_P(
    Writes, WriteModeTest,
    ::testing::Values(
        //        name                                  mode map   mask  s/r   e s/r rot   data  expected
        WriteCase{"replace_whole_byte_all_planes",      0, 0x0F, 0xFF, 0x00, 0x00, 0x00, 0xA5, {0xA5, 0xA5, 0xA5, 0xA5}},
        WriteCase{"bit_mask_takes_other_bits_from_latches",
                                                        0, 0x0F, 0x3C, 0x00, 0x00, 0x00, 0x5A, {0xD8, 0x1B, 0xDB, 0x18}},
        WriteCase{"bit_mask_zero_writes_the_latches",   0, 0x0F, 0x00, 0x00, 0x00, 0x00, 0xFF, latched},
        WriteCase{"map_mask_one_plane",                 0, 0x04, 0xFF, 0x00, 0x00, 0x00, 0x81, {0x12, 0x34, 0x81, 0x78}},
        WriteCase{"map_mask_one_plane_with_bit_mask",   0, 0x01, 0xF0, 0x00, 0x00, 0x00, 0xAA, {0xA0, 0x34, 0x56, 0x78}},
        WriteCase{"map_mask_none",                      0, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, before},
        WriteCase{"set_reset_on_every_plane",           0, 0x0F, 0xFF, 0x05, 0x0F, 0x00, 0x00, {0xFF, 0x00, 0xFF, 0x00}},
        WriteCase{"set_reset_on_two_planes",            0, 0x0F, 0xFF, 0x01, 0x03, 0x00, 0x3C, {0xFF, 0x00, 0x3C, 0x3C}},
        WriteCase{"set_reset_under_bit_mask",           0, 0x0F, 0x81, 0x0A, 0x0F, 0x00, 0x00, {0x70, 0x8F, 0x7E, 0x81}},
        WriteCase{"rotate_right_3",                     0, 0x0F, 0xFF, 0x00, 0x00, 0x03, 0x81, {0x30, 0x30, 0x30, 0x30}},
        WriteCase{"rotation_leaves_set_reset_alone",    0, 0x0F, 0xFF, 0x01, 0x01, 0x01, 0x03, {0xFF, 0x81, 0x81, 0x81}},
        WriteCase{"and_with_latch",                     0, 0x0F, 0xFF, 0x00, 0x00, 0x08, 0x3C, {0x30, 0x0C, 0x3C, 0x00}},
        WriteCase{"or_with_latch",                      0, 0x0F, 0xFF, 0x00, 0x00, 0x10, 0x3C, {0xFC, 0x3F, 0xFF, 0x3C}},
        WriteCase{"xor_with_latch",                     0, 0x0F, 0xFF, 0x00, 0x00, 0x18, 0x3C, {0xCC, 0x33, 0xC3, 0x3C}},
        WriteCase{"xor_then_bit_mask",                  0, 0x0F, 0x0F, 0x00, 0x00, 0x18, 0xFF, {0xFF, 0x00, 0xF0, 0x0F}},
        WriteCase{"set_reset_then_and",                 0, 0x0F, 0xFF, 0x03, 0x0F, 0x08, 0x00, {0xF0, 0x0F, 0x00, 0x00}},
        WriteCase{"rotate_4_then_xor",                  0, 0x0F, 0xFF, 0x00, 0x00, 0x1C, 0x0F, {0x00, 0xFF, 0x0F, 0xF0}},
        WriteCase{"mode_1_copies_the_latches",          1, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x55, {0xF0, 0x0F, 0x56, 0x00}},
        WriteCase{"mode_2_expands_the_colour",          2, 0x0F, 0x18, 0x00, 0x00, 0x00, 0x05, {0xF8, 0x07, 0xFF, 0x00}}),
    [](const auto& info) { return std::string(info.param.name); });

// A run of accesses at consecutive offsets, each a read that loads the
// latches and then a write, leaves the planes and latches as the single
// accesses do one after the other, in every write mode, under every mask, and
// where the run goes past the end of the 64 KiB.
struct StringWriteCase {
    const char* name;
    std::uint8_t write_mode;
    std::uint8_t map_mask;
    std::uint8_t bit_mask;
    std::uint8_t enable_set_reset;
    std::uint8_t data_rotate;
    // The run may pass FFFFh and go on at offset 0; the offsets wrap as 16-bit numbers do.
    std::uint16_t offset;
    std::size_t count;
};

std::ostream& operator<<(std::ostream& out, const StringWriteCase& c) { return out << c.name; }

class StringWriteTest : public ::testing::TestWithParam<StringWriteCase> {};

// Called twice for a case it gives two equal cards, which is what lets the test compare two ways
// of writing.
std::unique_ptr<EgaCard> card_for(const StringWriteCase& c) {
    auto card = card_in_mode_10h();
    // The low byte of i * 13 alone would repeat every 256 offsets. Adding i >> 8 makes
    // neighbouring blocks differ, and p * 71 the planes, so a byte taken from the wrong block or
    // plane is noticed.
    testing::fill_planes(card->planes, [](int p, std::size_t i) { return i * 13 + p * 71 + (i >> 8); });
    // Known values from before the run: a string of no bytes reads nothing and must leave them
    // standing.
    card->latches = {0x11, 0x22, 0x33, 0x44};
    set_sequencer(*card, 2, c.map_mask);
    // Set/reset holds ones for planes 1 and 3 and zeros for 0 and 2. The cases choose by
    // enable_set_reset whether any of it is used.
    set_graphics(*card, 0, 0x0A);
    set_graphics(*card, 1, c.enable_set_reset);
    set_graphics(*card, 3, c.data_rotate);
    set_graphics(*card, 5, c.write_mode);
    set_graphics(*card, 8, c.bit_mask);
    return card;
}

// One card does the accesses singly and serves as the rule; the other does them in one call.
// Reading before each write matters, since each byte is combined with the latches from its own
// offset and not with those of the byte before.
TEST_P(StringWriteTest, EndsAsTheSingleAccessesInTurn) {
    const StringWriteCase& c = GetParam();
    std::vector<std::uint8_t> data(c.count);
    for (std::size_t i = 0; i < c.count; ++i) data[i] = static_cast<std::uint8_t>(0xA7 * i + 0x3C);
    auto in_turn = card_for(c);
    auto at_once = card_for(c);

    for (std::size_t i = 0; i < c.count; ++i) {
        // The cast wraps the address: from FFF0h with 32 bytes, the first 16 end at FFFFh and the
        // rest go to 0000h to 000Fh.
        const auto offset = static_cast<std::uint16_t>(c.offset + i);
        (void)in_turn->read_memory(offset);
        in_turn->write_memory(offset, data[i]);
    }
    at_once->read_then_write_memory(c.offset, data.data(), c.count);

    EXPECT_EQ(at_once->latches, in_turn->latches);
    for (int p = 0; p < 4; ++p) {
        // Finds the first differing offset of the plane, so a failure reports one number instead
        // of two dumps of 64 KiB.
        const auto mismatch = std::mismatch(at_once->planes[p].begin(), at_once->planes[p].end(),
                                            in_turn->planes[p].begin());
        EXPECT_TRUE(mismatch.first == at_once->planes[p].end())
            << "plane " << p << " differs first at offset " << (mismatch.first - at_once->planes[p].begin());
    }
    EXPECT_TRUE(testing::chunky_matches_planes(at_once->planes));
    EXPECT_TRUE(testing::chunky_matches_planes(in_turn->planes));
}

// The screen takes 80 * 350 = 28000 = 6D60h bytes. A run of 64 from 6D50h has 16 bytes on it and
// 48 past it, and one of 32 from 6D40h ends exactly on its last byte. Those cases test where the
// chunky copy must stop while the planes go on.
INSTANTIATE_TEST_SUITE_P(
    Writes, StringWriteTest,
    ::testing::Values(
        //              name                            mode map   mask  e s/r rot   offset  count
        StringWriteCase{"whole_bytes_into_one_plane",   0, 0x04, 0xFF, 0x00, 0x00, 0x1000, 80},
        StringWriteCase{"under_the_bit_mask",           0, 0x01, 0x3C, 0x00, 0x00, 0x1000, 80},
        StringWriteCase{"into_every_plane",             0, 0x0F, 0xFF, 0x00, 0x00, 0x2345, 300},
        StringWriteCase{"into_no_plane",                0, 0x00, 0xFF, 0x00, 0x00, 0x0100, 40},
        StringWriteCase{"set_reset_on_planes_not_written",
                                                        0, 0x02, 0xFF, 0x05, 0x00, 0x0100, 40},
        StringWriteCase{"set_reset_on_a_plane_written", 0, 0x0F, 0x81, 0x05, 0x00, 0x0100, 40},
        StringWriteCase{"rotated",                      0, 0x08, 0xFF, 0x00, 0x03, 0x0100, 40},
        StringWriteCase{"exclusive_or_with_the_latches",
                                                        0, 0x08, 0xF0, 0x00, 0x18, 0x0100, 40},
        StringWriteCase{"write_mode_1",                 1, 0x0F, 0x00, 0x00, 0x00, 0x0100, 40},
        StringWriteCase{"write_mode_2",                 2, 0x0F, 0x66, 0x00, 0x00, 0x0100, 40},
        StringWriteCase{"past_the_end_of_64_kib",       0, 0x04, 0xFF, 0x00, 0x00, 0xFFF0, 32},
        StringWriteCase{"across_the_end_of_the_screen", 0, 0x0F, 0xFF, 0x00, 0x00, 0x6D50, 64},
        StringWriteCase{"ending_at_the_end_of_the_screen",
                                                        0, 0x02, 0xC3, 0x00, 0x00, 0x6D40, 32},
        StringWriteCase{"one_byte",                     0, 0x04, 0x3C, 0x00, 0x00, 0x0100, 1},
        StringWriteCase{"no_bytes",                     0, 0x04, 0xFF, 0x00, 0x00, 0x0100, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Reads ------------------------------------------------------------------

TEST(EgaCardRead, LoadsAllFourLatchesAndReturnsTheSelectedPlane) {
    // The four bytes are 11h shifted left by the plane number, so the value returned tells which
    // plane was read. Clearing the latches each time round proves that each read loads all four,
    // whichever plane is selected.
    auto card = card_in_mode_10h();
    put(*card, 0x1234, {0x11, 0x22, 0x44, 0x88});
    for (std::uint8_t plane = 0; plane < 4; ++plane) {
        card->latches = {};
        set_graphics(*card, 4, plane);
        EXPECT_EQ(card->read_memory(0x1234), 0x11 << plane) << "plane " << int(plane);
        EXPECT_EQ(card->latches, (Planes{0x11, 0x22, 0x44, 0x88}));
    }
}

// In this mode a 1 marks a pixel whose colour matches. Planes 0 and 1 must be set: F0h AND CCh =
// C0h. Plane 2 must be clear, which leaves C0h AND 55h = 40h, and plane 3 is clear throughout.
// With planes 2 and 3 ignored the answer is C0h.
TEST(EgaCardRead, ReadMode1ComparesTheColourOfEveryPixel) {
    auto card = card_in_mode_10h();
    put(*card, 0x0050, {0xF0, 0xCC, 0xAA, 0x00});
    set_graphics(*card, 5, 0x08);
    set_graphics(*card, 2, 0x03);  // colour 3: planes 0 and 1 set, 2 and 3 clear
    EXPECT_EQ(card->read_memory(0x0050), 0x40);
    set_graphics(*card, 7, 0x03);  // planes 2 and 3 do not matter
    EXPECT_EQ(card->read_memory(0x0050), 0xC0);
}

// --- Ports --------------------------------------------------------------------

TEST(EgaCardPorts, AttributeWritesAlternateBetweenIndexAndData) {
    auto card = card_in_mode_10h();
    card->out(0x3C0, 0x05);
    EXPECT_FALSE(card->display_enabled());
    card->out(0x3C0, 0x2A);
    card->out(0x3C0, 0x06);
    card->out(0x3C0, 0x11);
    EXPECT_EQ(card->attribute.palette[5], 0x2A);
    EXPECT_EQ(card->attribute.palette[6], 0x11);
    EXPECT_FALSE(card->display_enabled());
    card->out(0x3C0, 0x20);
    EXPECT_TRUE(card->display_enabled());
    // The 20h was taken as an index, so it must not have landed in palette register 0.
    EXPECT_EQ(card->attribute.palette[0], 0x00);
}

// The first write leaves the card waiting for data. Without the reset by the read of 3DAh, 25h
// would go into palette register 3 and the 3Fh after it would count as an index; the last two
// checks tell the two apart.
TEST(EgaCardPorts, ReadingInputStatusResetsTheFlipFlopToIndex) {
    auto card = card_in_mode_10h();
    card->out(0x3C0, 0x03);
    (void)card->in(0x3DA);
    card->out(0x3C0, 0x25);  // an index again: register 5, Palette Address Source set
    EXPECT_TRUE(card->display_enabled());
    card->out(0x3C0, 0x3F);
    EXPECT_EQ(card->attribute.palette[5], 0x3F);
    EXPECT_EQ(card->attribute.palette[3], 0x03);
}

// Bit 3, the vertical retrace, must differ between two reads in a row, so a loop that waits for it
// to come or to go ends quickly. F6h covers all bits but 0 and 3, and those must read 0.
TEST(EgaCardPorts, InputStatusShowsRetraceWithinTwoReads) {
    auto card = card_in_mode_10h();
    const std::uint8_t first = card->in(0x3DA);
    const std::uint8_t second = card->in(0x3DA);
    EXPECT_EQ((first ^ second) & 0x08, 0x08);
    EXPECT_EQ((first | second) & 0xF6, 0x00);
}

struct PaletteWriteCase {
    const char* name;
    std::uint8_t index;
    std::uint8_t value;
    // What the register should hold afterwards; it differs from `value` where the upper two bits
    // are dropped.
    std::uint8_t stored;
};

std::ostream& operator<<(std::ostream& out, const PaletteWriteCase& c) { return out << c.name; }

class PaletteWriteTest : public ::testing::TestWithParam<PaletteWriteCase> {};

// Follows the usual way of setting a palette register: read 3DAh, write the index, write the
// value, read 3DAh, write 20h. The display must stay blank after the value too, since only an
// index with bit 5 set turns it on again.
TEST_P(PaletteWriteTest, BlanksTheScreenUntilPaletteAddressSourceIsSetAgain) {
    const PaletteWriteCase& c = GetParam();
    auto card = card_in_mode_10h();
    card->out(0x3C0, 0x07);  // leave the flip-flop at data, as a careless caller might
    (void)card->in(0x3DA);
    card->out(0x3C0, c.index);
    EXPECT_FALSE(card->display_enabled());
    card->out(0x3C0, c.value);
    EXPECT_FALSE(card->display_enabled());
    (void)card->in(0x3DA);
    card->out(0x3C0, 0x20);
    EXPECT_TRUE(card->display_enabled());

    std::array<std::uint8_t, 16> expected = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                             0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    // The other fifteen registers keep their mode 10h defaults, so the comparison also catches a
    // write that went to the wrong one.
    expected[c.index] = c.stored;
    EXPECT_EQ(card->attribute.palette, expected);
}

// The last case writes C9h, 1100 1001 in binary; without its top two bits that is 09h.
INSTANTIATE_TEST_SUITE_P(
    PaletteWrites, PaletteWriteTest,
    ::testing::Values(PaletteWriteCase{"colour_0_white", 0, 0x3F, 0x3F},
                      PaletteWriteCase{"colour_15_black", 15, 0x00, 0x00},
                      PaletteWriteCase{"colour_6_yellow", 6, 0x36, 0x36},
                      PaletteWriteCase{"only_six_bits_are_kept", 9, 0xC9, 0x09}),
    [](const auto& info) { return std::string(info.param.name); });

// A 16-bit OUT writes its low byte to the port and its high byte to the
// port after it, as two 8-bit OUTs do.
struct WordOutCase {
    const char* name;
    std::uint16_t port;
    std::uint16_t value;
};

std::ostream& operator<<(std::ostream& out, const WordOutCase& c) { return out << c.name; }

class WordOutTest : public ::testing::TestWithParam<WordOutCase> {};

// Needs two cards in the same state, one for each way of writing. Comparing whole register groups
// also catches a word that changes a register it should leave alone.
TEST_P(WordOutTest, IsTheLowByteToThePortThenTheHighByteToTheNext) {
    const WordOutCase& c = GetParam();
    auto as_bytes = card_in_mode_10h();
    auto as_word = card_in_mode_10h();

    as_bytes->out(c.port, static_cast<std::uint8_t>(c.value));
    as_bytes->out(static_cast<std::uint16_t>(c.port + 1), static_cast<std::uint8_t>(c.value >> 8));
    as_word->out_word(c.port, c.value);

    EXPECT_EQ(as_word->sequencer, as_bytes->sequencer);
    EXPECT_EQ(as_word->graphics, as_bytes->graphics);
    EXPECT_EQ(as_word->attribute, as_bytes->attribute);
}

// The low byte is the index and the high byte the data: 0402h at 3C4h puts 04h in register 2. At
// 3C0h the high byte goes to 3C1h instead, so 2Ah must not be taken as the data for palette
// register 5.
INSTANTIATE_TEST_SUITE_P(
    Ports, WordOutTest,
    ::testing::Values(WordOutCase{"map_mask", 0x3C4, 0x0402},
                      WordOutCase{"sequencer_register_not_emulated", 0x3C4, 0x0301},
                      WordOutCase{"index_out_of_range", 0x3C4, 0x0F0A},
                      WordOutCase{"bit_mask", 0x3CE, 0x3C08},
                      WordOutCase{"graphics_mode", 0x3CE, 0x0205},
                      WordOutCase{"graphics_index_out_of_range", 0x3CE, 0x551F},
                      WordOutCase{"attribute_index_and_the_port_after_it", 0x3C0, 0x2A05},
                      WordOutCase{"crt_controller", 0x3D4, 0x550C}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EgaCardPorts, UnknownPortsAndRegistersChangeNothingAndReadFFh) {
    auto card = card_in_mode_10h();
    put(*card, 0x0000, {0x01, 0x02, 0x03, 0x04});
    // A full copy from before the writes, planes included, to compare with afterwards.
    const auto before_card = std::make_unique<EgaCard>(*card);
    card->out(0x3D4, 0x0C);
    card->out(0x3D5, 0x55);
    card->out(0x3C2, 0xA7);
    set_sequencer(*card, 1, 0x00);   // Clocking Mode, not emulated
    set_graphics(*card, 0x0B, 0x00); // no such register
    // Even a write to a register that does not exist moves the index registers. Putting the old
    // indices back leaves the comparisons below to find nothing but unwanted changes.
    card->out(0x3C4, before_card->sequencer.index);
    card->out(0x3CE, before_card->graphics.index);
    EXPECT_EQ(card->sequencer, before_card->sequencer);
    EXPECT_EQ(card->graphics, before_card->graphics);
    EXPECT_EQ(card->attribute, before_card->attribute);
    EXPECT_EQ(card->planes, before_card->planes);

    // The EGA's registers are write-only.
    for (const std::uint16_t port : {0x3C0, 0x3C4, 0x3C5, 0x3CE, 0x3CF, 0x3D5, 0x0060}) {
        // FFh is the answer for these ports whatever was written to them, so a program cannot read
        // its own settings back.
        EXPECT_EQ(card->in(port), 0xFF) << std::hex << port;
    }
}

// --- Mode set -----------------------------------------------------------------

TEST(EgaCardModeSet, LeavesTheMode10hDefaults) {
    auto card = std::make_unique<EgaCard>();
    (void)card->planes.chunky();
    testing::fill_planes(card->planes, [](int, std::size_t) { return 0x5A; });
    card->latches = {1, 2, 3, 4};
    set_sequencer(*card, 2, 0x03);
    for (std::uint8_t index = 0; index <= 8; ++index) set_graphics(*card, index, 0x77);
    // Each index goes out with its data at once, so the flip-flop is back at index for the next
    // round. None of these indices has bit 5 set, which leaves the display blank for the mode set
    // to turn on.
    for (std::uint8_t index = 0; index < 0x14; ++index) {
        card->out(0x3C0, index);
        card->out(0x3C0, 0x2B);
    }
    card->out(0x3C0, 0x10);  // flip-flop left at data, display blank

    card->set_mode_10h();

    for (int p = 0; p < 4; ++p) {
        // 10000h is the full 64 KiB of a plane, so the part beyond the visible 28000 bytes must be
        // cleared as well.
        EXPECT_EQ(std::count(card->planes[p].begin(), card->planes[p].end(), 0), 0x10000) << "plane " << p;
    }
    EXPECT_TRUE(testing::chunky_matches_planes(card->planes));
    EXPECT_EQ(card->latches, (Planes{0, 0, 0, 0}));
    EXPECT_EQ(card->sequencer.map_mask, 0x0F);
    const GraphicsController& g = card->graphics;
    // Planes serves here merely as an array of four bytes, to compare four registers at once.
    EXPECT_EQ((Planes{g.set_reset, g.enable_set_reset, g.color_compare, g.data_rotate}), (Planes{0, 0, 0, 0}));
    EXPECT_EQ(g.read_map_select, 0);
    EXPECT_EQ(g.mode, 0);
    EXPECT_EQ(g.miscellaneous, 0x05);
    EXPECT_EQ(g.color_dont_care, 0x0F);
    EXPECT_EQ(g.bit_mask, 0xFF);
    // A reference and not a copy: the last check of the test reads the palette through it after
    // two more port writes.
    const AttributeController& a = card->attribute;
    EXPECT_EQ(a.palette, (std::array<std::uint8_t, 16>{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                       0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F}));
    EXPECT_EQ(a.mode_control, 0x01);
    EXPECT_EQ(a.overscan, 0x00);
    EXPECT_EQ(a.color_plane_enable, 0x0F);
    EXPECT_EQ(a.horizontal_pan, 0x00);
    EXPECT_TRUE(card->display_enabled());

    card->out(0x3C0, 0x0F);  // an index, so the next write is palette 15
    card->out(0x3C0, 0x00);
    EXPECT_EQ(a.palette[15], 0x00);
}

// --- Pixels -------------------------------------------------------------------

TEST(EgaCardPixels, MostSignificantBitIsLeftmostAndPlanePIsColourBitP) {
    auto card = card_in_mode_10h();
    const std::uint16_t last_byte = 349 * 80 + 79;
    put(*card, last_byte, {0x80, 0x40, 0x20, 0x01});
    put(*card, 0, {0x00, 0x00, 0x00, 0x80});
    EXPECT_EQ(card->pixel_colour(632, 349), 1);
    EXPECT_EQ(card->pixel_colour(633, 349), 2);
    EXPECT_EQ(card->pixel_colour(634, 349), 4);
    EXPECT_EQ(card->pixel_colour(635, 349), 0);
    EXPECT_EQ(card->pixel_colour(639, 349), 8);
    EXPECT_EQ(card->pixel_colour(631, 349), 0);
    EXPECT_EQ(card->pixel_colour(0, 0), 8);
    EXPECT_EQ(card->pixel_colour(0, 1), 0);
}

// Colour 15 with planes 1 and 3 switched off reads as 0101b = 5. The index 32h is register 12h
// with bit 5 set, so the display stays on.
TEST(EgaCardPixels, ColourPlaneEnableMasksThePlanes) {
    auto card = card_in_mode_10h();
    put(*card, 0, {0xFF, 0xFF, 0xFF, 0xFF});
    card->out(0x3C0, 0x32);  // Color Plane Enable, Palette Address Source set
    card->out(0x3C0, 0x05);
    EXPECT_EQ(card->pixel_colour(3, 0), 5);
}

// --- Scan-out -----------------------------------------------------------------

TEST(ScanOut, ShowsEachPixelThroughItsPaletteRegister) {
    auto card = card_in_mode_10h();
    auto frame = std::make_unique<ScreenFrame>();
    put(*card, 0, {0x80, 0x00, 0x00, 0x00});            // (0,0) colour 1
    put(*card, 349 * 80 + 79, {0x00, 0x01, 0x01, 0x00}); // (639,349) colour 6
    put(*card, 100 * 80 + 40, {0x10, 0x10, 0x10, 0x10}); // (323,100) colour 15
    (void)card->in(0x3DA);
    card->out(0x3C0, 0x0F);
    card->out(0x3C0, 0x24);  // colour 15 shown as r and R: bright red
    (void)card->in(0x3DA);
    // Writing index 0Fh blanked the display, and a blank card scans out black; this turns it on
    // again before the frame is taken.
    card->out(0x3C0, 0x20);

    scan_out(*card, *frame);

    EXPECT_EQ(frame->at(0, 0), (Rgb{0x00, 0x00, 0xAA}));
    EXPECT_EQ(frame->at(1, 0), (Rgb{0x00, 0x00, 0x00}));
    EXPECT_EQ(frame->at(639, 349), (Rgb{0xAA, 0x55, 0x00}));
    EXPECT_EQ(frame->at(638, 349), (Rgb{0x00, 0x00, 0x00}));
    EXPECT_EQ(frame->at(323, 100), (Rgb{0xFF, 0x00, 0x00}));
    EXPECT_EQ(frame->at(322, 100), (Rgb{0x00, 0x00, 0x00}));
    EXPECT_EQ(frame->at(324, 100), (Rgb{0x00, 0x00, 0x00}));
}

// Takes pixel_colour() and palette_rgb() as the rule and tests scan_out() against them over the
// full screen.
TEST(ScanOut, AgreesWithPixelColourOnEveryPixel) {
    auto card = card_in_mode_10h();
    auto frame = std::make_unique<ScreenFrame>();
    std::uint32_t noise = 12345;
    for (int p = 0; p < 4; ++p) {
        for (int offset = 0; offset < 80 * 350; ++offset) {
            noise = noise * 1103515245u + 12345u;
            // Uses bits 16 to 23 because the low bits of such a generator repeat after few steps.
            // The seed is fixed, so a failure comes back in the next run.
            card->planes.store(p, static_cast<std::uint16_t>(offset), static_cast<std::uint8_t>(noise >> 16));
        }
    }
    // Gives 3, 7, 11 and so on to 63: sixteen different values within six bits. Registers are set
    // as fields and not through 3C0h, so the display is never blanked.
    for (std::uint8_t c = 0; c < 16; ++c) card->attribute.palette[c] = static_cast<std::uint8_t>(c * 4 + 3);
    // Leaves out plane 2, so a scan-out that ignored the enable bits would show wrong colours.
    card->attribute.color_plane_enable = 0x0B;

    scan_out(*card, *frame);

    int wrong = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            const Rgb expected = palette_rgb(card->attribute.palette[card->pixel_colour(x, y)]);
            // Counts each wrong pixel but reports the first five alone, or one mistake could print
            // 224000 lines.
            if (frame->at(x, y) != expected && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Each kernel against the rule, on pictures that put every colour beside
// every other and on noise, each through palettes of every kind.
struct ChunkyCase {
    const char* name;
    // Must return 0 to 15, because the result indexes the sixteen screen colours.
    int (*colour)(std::size_t pixel);
    std::uint32_t palette_seed;
};

std::ostream& operator<<(std::ostream& out, const ChunkyCase& c) { return out << c.name; }

class ScanOutKernelTest : public ::testing::TestWithParam<std::tuple<ScanOutKernel, ChunkyCase>> {};

// Runs one kernel on a picture and compares with a plain lookup, colours[pixel]. A kernel that
// this processor cannot run is skipped and not failed, so the suite works on machines with fewer
// instruction sets.
TEST_P(ScanOutKernelTest, GivesEveryPixelTheRgbOfItsColour) {
    const auto& [kernel, c] = GetParam();
    if (!kernel.available()) GTEST_SKIP() << "this processor lacks " << kernel.name;
    auto pixels = std::make_unique<ChunkyScreen>();
    for (std::size_t i = 0; i < pixels->size(); ++i) (*pixels)[i] = static_cast<std::uint8_t>(c.colour(i));
    ScreenColours colours;
    std::uint32_t noise = c.palette_seed;
    for (Rgb& colour : colours) {
        noise = noise * 1103515245u + 12345u;
        // The mask keeps six bits, the range of a palette register. Two colours may come out the
        // same; that does no harm, as RGB values are compared and not colour numbers.
        colour = palette_rgb(static_cast<std::uint8_t>((noise >> 16) & 0x3F));
    }
    auto frame = std::make_unique<ScreenFrame>();
    // No palette value gives this colour, since the levels are 00h, 55h, AAh and FFh. A pixel that
    // the kernel leaves unwritten is therefore counted as wrong.
    frame->pixels.fill(Rgb{0x12, 0x34, 0x56});

    kernel.run(*pixels, colours, *frame);

    int wrong = 0;
    for (std::size_t i = 0; i < pixels->size(); ++i) {
        if (frame->pixels[i] != colours[(*pixels)[i]] && ++wrong <= 5) {
            ADD_FAILURE() << "pixel " << i % 640 << "," << i / 640 << " (colour " << int((*pixels)[i]) << ")";
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The exclusive-or of the lowest three hexadecimal digits of the pixel number. Pixel 0Fh has
// colour 15 and pixel 10h colour 1, so the order of the colours changes from one group of 16 to
// the next.
int every_pair(std::size_t pixel) { return static_cast<int>((pixel ^ pixel >> 4 ^ pixel >> 8) & 0x0F); }
// Depends on the pixel number alone, so the picture is the same for each kernel. Unsigned
// multiplication wraps without harm, and the shift by 28 leaves the top four bits, 0 to 15.
int noise(std::size_t pixel) {
    std::uint32_t h = static_cast<std::uint32_t>(pixel) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return static_cast<int>(h >> 28);
}
int one_colour(std::size_t) { return 9; }

// Pairs each kernel with each of the five pictures, and the test's name joins both names. Kernels
// added to scan_out_kernels() are tested without a change here.
INSTANTIATE_TEST_SUITE_P(
    Kernels, ScanOutKernelTest,
    ::testing::Combine(::testing::ValuesIn(scan_out_kernels().begin(), scan_out_kernels().end()),
                       ::testing::Values(ChunkyCase{"every_pair", every_pair, 1},
                                         ChunkyCase{"every_pair_another_palette", every_pair, 77},
                                         ChunkyCase{"noise", noise, 5},
                                         ChunkyCase{"noise_another_palette", noise, 123456},
                                         ChunkyCase{"one_colour", one_colour, 9})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// The planes hold white and the frame some other colour beforehand. A scan-out that ignored the
// blanking would give white, and one that skipped the frame would leave the old colour; neither
// passes for black.
TEST(ScanOut, BlankScreenIsBlackEverywhere) {
    auto card = card_in_mode_10h();
    auto frame = std::make_unique<ScreenFrame>();
    testing::fill_planes(card->planes, [](int, std::size_t) { return 0xFF; });  // colour 15, white
    frame->pixels.fill(Rgb{0x12, 0x34, 0x56});
    (void)card->in(0x3DA);
    // An index without bit 5 turns the display off, and with no data after it the palette stays as
    // it was.
    card->out(0x3C0, 0x03);

    scan_out(*card, *frame);

    EXPECT_EQ(std::count(frame->pixels.begin(), frame->pixels.end(), Rgb{}), 640 * 350);
}

}  // namespace
}  // namespace quillmar
