/*
 * Exercises text drawing and mode setting of the video BIOS on an emulated EGA card in mode 10h,
 * along with the 8x14 font behind it. The drawing tests start from a Screen, whose card already
 * holds a patterned picture, let the BIOS draw, and compare the result pixel by pixel with a copy
 * of the card taken beforehand or with colours worked out from the glyphs. The mode tests use a
 * bare card and an observer that notes which hook ran and what the card held at that moment.
 * Parameterised suites name their cases through each case's name field.
 */
#include <gtest/gtest.h>

#include <functional>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chunky_view.h"
#include "glyphs.h"
#include "machine/bios_video.h"
#include "machine/ega_card.h"
#include "machine/font_8x14.h"

namespace quillmar {
namespace {

// A picture with no pixel of colour 0, so that a cleared cell shows.
int picture_colour(int x, int y) { return 1 + (x * 7 + y * 3) % 15; }

// Turns the colours into plane bytes: bit p of a pixel's colour goes to plane p, and the leftmost
// pixel of a byte is bit 7. In the first byte of row 0, pixel 0 has colour 1 and sets 0x80 in
// plane 0 alone, pixel 1 has colour 8 and sets 0x40 in plane 3 alone, and pixel 2 has colour 15
// and sets 0x20 in all four.
void draw_picture(EgaCard& card) {
    for (int y = 0; y < 350; ++y) {
        for (int column = 0; column < 80; ++column) {
            for (int p = 0; p < 4; ++p) {
                std::uint8_t byte = 0;
                for (int pixel = 0; pixel < 8; ++pixel) {
                    if ((picture_colour(column * 8 + pixel, y) >> p) & 1) byte |= 0x80 >> pixel;
                }
                card.planes.store(p, static_cast<std::uint16_t>(y * 80 + column), byte);
            }
        }
    }
}

using testing::glyph_pixel;

struct Screen {
    // Must stay declared before bios, which is built from a reference to it; members are
    // initialised in order of declaration.
    std::unique_ptr<EgaCard> card = std::make_unique<EgaCard>();
    BiosVideo bios{*card};

    Screen() {
        (void)bios.set_mode(0x10);
        (void)card->planes.chunky();   // kept from here on, as a shown screen's is
        // Comes after the chunky copy is first asked for, so these stores have to reach the copy
        // as well. Drawn earlier, the picture would only test a copy made afresh from the planes.
        draw_picture(*card);
    }
};

TEST(Font8x14, HasTheGlyphsOfTheProgramsText) {
    const std::string shown = "Palette-Registers:abcdefghijklmnoprgbRGB01";
    for (const char c : shown) {
        const Glyph8x14& glyph = font_8x14[static_cast<std::uint8_t>(c)];
        EXPECT_NE(glyph, Glyph8x14{}) << "'" << c << "' is blank";
        for (const char other : shown) {
            // Compares by character, not by position, because letters such as 'e' and 'r' occur
            // more than once in the text and would otherwise be compared with themselves.
            if (other == c) continue;
            EXPECT_NE(glyph, font_8x14[static_cast<std::uint8_t>(other)]) << c << " and " << other;
        }
    }
    EXPECT_EQ(font_8x14[0x00], Glyph8x14{});
    EXPECT_EQ(font_8x14[0x20], Glyph8x14{});
}

// Every character of code page 437 but its three blanks is drawn, each with a
// glyph of its own: a console font's stand-in (a double line drawn as a single
// one, a filled triangle as an arrow) would show as two characters alike.
TEST(Font8x14, DrawsEveryCharacterButTheBlanksEachItsOwnWay) {
    const auto is_blank = [](int code) { return code == 0x00 || code == 0x20 || code == 0xFF; };
    for (int code = 0; code < 256; ++code) {
        if (is_blank(code)) {
            EXPECT_EQ(font_8x14[code], Glyph8x14{}) << std::hex << code << "h is not blank";
            continue;
        }
        EXPECT_NE(font_8x14[code], Glyph8x14{}) << std::hex << code << "h is blank";
        // Starting above code takes each pair once.
        for (int other = code + 1; other < 256; ++other) {
            if (!is_blank(other)) {
                EXPECT_NE(font_8x14[code], font_8x14[other]) << std::hex << code << "h and " << other << "h are alike";
            }
        }
    }
}

// --- write_character ------------------------------------------------------------

struct CharacterCase {
    // Becomes the last part of the test's name, so it has to be unique within the suite and made
    // of letters, digits and underscores.
    const char* name;
    std::uint8_t character;
    std::uint8_t attribute;
    std::uint8_t row;
    std::uint8_t column;
};

// GoogleTest prints a parameter with this operator when a test fails; without it the message would
// show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const CharacterCase& c) { return out << c.name; }

class WriteCharacterTest : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(WriteCharacterTest, DrawsTheCellAndNothingElse) {
    const CharacterCase& c = GetParam();
    Screen screen;
    EgaCard& card = *screen.card;
    // As the renderer leaves the card: plane 3 alone, a right-edge Bit Mask.
    card.out(0x3C4, 2);
    card.out(0x3C5, 0x08);
    card.out(0x3CE, 8);
    card.out(0x3CF, 0xF0);
    (void)card.read_memory(0x10);
    // Taken after the registers and latches are set up and before anything is drawn, so it serves
    // both as the picture under the cell and as the register state that must be found again at the
    // end.
    const auto before = std::make_unique<EgaCard>(card);
    screen.bios.set_cursor({c.row, c.column});

    screen.bios.write_character(c.character, c.attribute);

    // The low four bits are the colour and bit 7 asks for exclusive or. 0x85 combines colour 5
    // with the picture, while 0x72 draws plainly in colour 2, its bits 4 to 6 having no effect.
    const int colour = c.attribute & 0x0F;
    const bool combine = (c.attribute & 0x80) != 0;
    int wrong = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            const int under = before->pixel_colour(x, y);
            int expected = under;
            // Position inside the cell; outside 0 to 13 and 0 to 7 the pixel must be unchanged.
            // Row 3, column 62 covers y 42 to 55 and x 496 to 503.
            const int line = y - c.row * 14;
            const int pixel = x - c.column * 8;
            if (line >= 0 && line < 14 && pixel >= 0 && pixel < 8) {
                const bool ink = glyph_pixel(c.character, pixel, line);
                // With exclusive or, only the glyph's ink touches the picture. A plain write also
                // sets the rest of the cell to 0, which is why the picture has no pixel of that
                // colour.
                if (combine) expected = ink ? under ^ colour : under;
                else expected = ink ? colour : 0;
            }
            // The counter rises only on a mismatch, and only the first five are reported in
            // detail; the total is checked after the loops.
            if (card.pixel_colour(x, y) != expected && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << int(card.pixel_colour(x, y))
                              << " instead of " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(testing::chunky_matches_planes(card.planes));
    // Writing a character does not advance the cursor.
    EXPECT_EQ(screen.bios.get_cursor(), (CursorPosition{c.row, c.column}));
    EXPECT_EQ(card.sequencer, before->sequencer);
    EXPECT_EQ(card.graphics, before->graphics);
    EXPECT_EQ(card.attribute, before->attribute);
    EXPECT_EQ(card.latches, before->latches);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, WriteCharacterTest,
    ::testing::Values(CharacterCase{"digit_in_colour_7", '0', 0x07, 3, 62},
                      CharacterCase{"top_left_cell", 'P', 0x06, 0, 0},
                      CharacterCase{"bottom_right_cell", 'p', 0x0F, 24, 79},
                      CharacterCase{"blank_clears_the_cell", ' ', 0x0F, 2, 61},
                      CharacterCase{"background_bits_ignored", 'x', 0x72, 10, 30},
                      CharacterCase{"xor_colour_15_with_the_picture", '1', 0xFF, 3, 62},
                      CharacterCase{"xor_colour_5_with_the_picture", 'B', 0x85, 12, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriteCharacter, ExclusiveOrTwiceRestoresTheCell) {
    Screen screen;
    const auto before = std::make_unique<EgaCard>(*screen.card);
    screen.bios.set_cursor({3, 62});
    screen.bios.write_character('1', 0xFF);
    // Guards against a pass in which neither write drew anything.
    EXPECT_NE(screen.card->planes, before->planes);
    screen.bios.write_character('1', 0xFF);
    EXPECT_EQ(screen.card->planes, before->planes);
}

// The plain write leaves ink 7 on 0. The exclusive or with 15 then gives 7 ^ 15 = 8 on the ink and
// leaves the background at 0.
TEST(WriteCharacter, ExclusiveOrOverAGreyDigitMakesItDarkGrey) {
    Screen screen;
    screen.bios.set_cursor({4, 63});
    screen.bios.write_character('0', 0x07);
    screen.bios.write_character('0', 0xFF);
    for (int line = 0; line < 14; ++line) {
        for (int pixel = 0; pixel < 8; ++pixel) {
            const int expected = glyph_pixel('0', pixel, line) ? 8 : 0;
            EXPECT_EQ(screen.card->pixel_colour(63 * 8 + pixel, 4 * 14 + line), expected)
                << "line " << line << " pixel " << pixel;
        }
    }
}

// The BIOS leaves a cell alone that is asked for the glyph it shows already;
// whatever wrote over the cell since must not make it skip the glyph.
struct RedrawCase {
    const char* name;
    // Runs between the two identical writes and may change the cell, the cursor or the mode.
    std::function<void(Screen&)> meanwhile;
};

std::ostream& operator<<(std::ostream& out, const RedrawCase& c) { return out << c.name; }

class RedrawTest : public ::testing::TestWithParam<RedrawCase> {};

TEST_P(RedrawTest, TheSameGlyphPutAgainIsShownWhateverHappenedMeanwhile) {
    Screen screen;
    screen.bios.set_cursor({3, 62});
    screen.bios.write_character('A', 0x0E);
    GetParam().meanwhile(screen);
    // Needed again because the step between may have moved the cursor, and setting the mode puts
    // it back to 0,0.
    screen.bios.set_cursor({3, 62});
    screen.bios.write_character('A', 0x0E);

    for (int line = 0; line < 14; ++line) {
        for (int pixel = 0; pixel < 8; ++pixel) {
            const int expected = glyph_pixel('A', pixel, line) ? 0x0E : 0;
            EXPECT_EQ(screen.card->pixel_colour(62 * 8 + pixel, 3 * 14 + line), expected)
                << "line " << line << " pixel " << pixel;
        }
    }
    EXPECT_TRUE(testing::chunky_matches_planes(screen.card->planes));
}

INSTANTIATE_TEST_SUITE_P(
    Meanwhile, RedrawTest,
    ::testing::Values(
        RedrawCase{"nothing", [](Screen&) {}},
        RedrawCase{"another_cell_drawn", [](Screen& s) { s.bios.set_cursor({3, 63}); s.bios.write_character('B', 0x0F); }},
        RedrawCase{"exclusive_or_over_it", [](Screen& s) { s.bios.set_cursor({3, 62}); s.bios.write_character('1', 0xFF); }},
        RedrawCase{"another_glyph_put", [](Screen& s) { s.bios.set_cursor({3, 62}); s.bios.write_character('0', 0x07); }},
        RedrawCase{"a_plane_byte_stored", [](Screen& s) { s.card->planes.store(2, 3 * 14 * 80 + 5 * 80 + 62, 0x5A); }},
        RedrawCase{"the_mode_set_again", [](Screen& s) { (void)s.bios.set_mode(0x10); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows run from 0 to 24 and columns from 0 to 79. Column 80 matters because its offset would
// otherwise be the first byte of the next scan line, inside the visible screen. Both the plain and
// the exclusive-or attribute are tried.
TEST(WriteCharacter, CellsOffTheScreenDrawNothing) {
    Screen screen;
    const auto before = std::make_unique<EgaCard>(*screen.card);
    for (const CursorPosition cell : {CursorPosition{25, 0}, CursorPosition{0, 80}, CursorPosition{255, 255}}) {
        screen.bios.set_cursor(cell);
        screen.bios.write_character('A', 0x0F);
        screen.bios.write_character('A', 0x8F);
    }
    EXPECT_EQ(screen.card->planes, before->planes);
}

// --- write_string ---------------------------------------------------------------

struct Cell {
    int row;
    int column;
    char character;
};

struct StringCase {
    const char* name;
    CursorPosition start;
    std::uint8_t attribute;
    std::string text;
    // The cells that must show a character; a cell not listed must keep the picture.
    std::vector<Cell> drawn;
};

std::ostream& operator<<(std::ostream& out, const StringCase& c) { return out << c.name; }

// Lays the text out one column per character and knows nothing of wrapping or control characters,
// so it suits only text that stays within a row.
std::vector<Cell> row_of(int row, int column, const std::string& text) {
    std::vector<Cell> cells;
    for (const char c : text) cells.push_back({row, column++, c});
    return cells;
}

class WriteStringTest : public ::testing::TestWithParam<StringCase> {};

TEST_P(WriteStringTest, DrawsItsCellsAndLeavesTheCursor) {
    const StringCase& c = GetParam();
    Screen screen;
    const auto before = std::make_unique<EgaCard>(*screen.card);
    // Differs from the start position of each case, so a string that moved the cursor to its own
    // start or end would be noticed.
    screen.bios.set_cursor({7, 7});

    screen.bios.write_string(c.start, c.attribute, reinterpret_cast<const std::uint8_t*>(c.text.data()),
                             static_cast<std::uint16_t>(c.text.size()));

    EXPECT_EQ(screen.bios.get_cursor(), (CursorPosition{7, 7}));
    const int colour = c.attribute & 0x0F;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            // Stays null for a cell the string must not touch, which is then compared with the
            // earlier copy.
            const Cell* drawn = nullptr;
            for (const Cell& cell : c.drawn) {
                if (cell.row == row && cell.column == column) drawn = &cell;
            }
            // Gathers the 112 pixels of a cell into one result, so a wrong cell gives one failure.
            bool same = true;
            for (int line = 0; line < 14; ++line) {
                for (int pixel = 0; pixel < 8; ++pixel) {
                    const int x = column * 8 + pixel, y = row * 14 + line;
                    const int expected =
                        drawn == nullptr ? before->pixel_colour(x, y)
                        : glyph_pixel(static_cast<std::uint8_t>(drawn->character), pixel, line) ? colour
                                                                                                  : 0;
                    same = same && screen.card->pixel_colour(x, y) == expected;
                }
            }
            EXPECT_TRUE(same) << "cell " << row << "," << column
                              << (drawn != nullptr ? " does not show its character" : " changed");
        }
    }
}

// One letter per row in column 61, rows 3 to 8. The matching string gets there because a line feed
// keeps the column: 'r' leaves the position at column 62, the line feed goes down a row, and the
// backspace returns to 61 for 'g'.
std::vector<Cell> bit_letters() {
    std::vector<Cell> cells;
    int row = 3;
    for (const char c : std::string("rgbRGB")) cells.push_back({row++, 61, c});
    return cells;
}

// The last case shows that nothing scrolls: after 'a' in row 24 the line feed leads below the
// screen, and 'b' and 'c' are dropped while 'a' stays where it was.
INSTANTIATE_TEST_SUITE_P(
    Strings, WriteStringTest,
    ::testing::Values(
        StringCase{"title", {1, 61}, 0x06, "Palette-Registers:", row_of(1, 61, "Palette-Registers:")},
        StringCase{"register_letters", {1, 61}, 0x0F, "\n abcdefghijklmnop", row_of(2, 61, " abcdefghijklmnop")},
        StringCase{"bit_letters", {1, 61}, 0x0F, "\n\nr\n\bg\n\bb\n\bR\n\bG\n\bB", bit_letters()},
        StringCase{"carriage_return", {5, 10}, 0x0E, "ab\rc", {{5, 10, 'a'}, {5, 11, 'b'}, {5, 0, 'c'}}},
        StringCase{"past_column_79_to_the_next_row", {0, 78}, 0x0C, "xyz",
                   {{0, 78, 'x'}, {0, 79, 'y'}, {1, 0, 'z'}}},
        StringCase{"backspace_stops_at_column_0", {4, 1}, 0x0B, "\b\b\bq", {{4, 0, 'q'}}},
        StringCase{"nothing_below_row_24", {24, 0}, 0x0A, "a\nb\n\nc", {{24, 0, 'a'}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- set_mode -------------------------------------------------------------------

class RecordingObserver : public ModeObserver {
public:
    // Samples a palette register during the call, which shows whether the mode's own palette was
    // loaded before the observer was told.
    Fault entered_graphics_mode(const EgaCard& card) override {
        events.push_back("entered");
        palette_6_on_entry = card.attribute.palette[6];
        return fault;
    }
    // Reads the planes during the call; the old byte is still there only if the observer is told
    // before they are cleared.
    void leaving_graphics_mode(const EgaCard& card) override {
        events.push_back("leaving");
        first_byte_on_leaving = card.planes[0][0];
    }

    std::vector<std::string> events;
    // Left as constructed it means no fault; a test may fill it to make entering the mode fail.
    Fault fault;
    // Like the field below, starts at -1, which no byte can equal, so a hook that never ran cannot
    // look like a correct reading.
    int palette_6_on_entry = -1;
    int first_byte_on_leaving = -1;
};

struct ModeCase {
    const char* name;
    std::uint8_t from;
    std::uint8_t to;
    std::vector<std::string> events;
};

std::ostream& operator<<(std::ostream& out, const ModeCase& c) { return out << c.name; }

class SetModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SetModeTest, TellsTheObserverAndKeepsTheModeByte) {
    const ModeCase& c = GetParam();
    auto card = std::make_unique<EgaCard>();
    BiosVideo bios(*card);
    EXPECT_EQ(bios.current_mode(), 0x03);
    (void)bios.set_mode(c.from);
    // This byte and the next three settings are marks of the old mode, each unlike what the new
    // mode should leave: a plane byte, a palette register, the cursor and the page.
    card->planes.store(0, 0, 0xAB);
    card->attribute.palette[6] = 0x3F;
    bios.set_cursor({5, 9});
    bios.select_page(1);
    RecordingObserver observer;
    // Attached only after the first mode is set, so the events come from the second change alone.
    bios.attach(&observer);

    const Fault fault = bios.set_mode(c.to);

    EXPECT_FALSE(fault);
    EXPECT_EQ(observer.events, c.events);
    EXPECT_EQ(bios.current_mode(), c.to);
    EXPECT_EQ(bios.get_cursor(), (CursorPosition{0, 0}));
    EXPECT_EQ(bios.active_page(), 0);
    if (c.from == 0x10) {
        EXPECT_EQ(observer.first_byte_on_leaving, 0xAB);
    }
    // Entering mode 10h reloads the palette, replacing 0x3F by 0x14, and clears the planes. A
    // change to a text mode leaves the plane byte as it was.
    if (c.to == 0x10) {
        EXPECT_EQ(observer.palette_6_on_entry, 0x14);
        EXPECT_EQ(card->planes[0][0], 0x00);
    } else {
        EXPECT_EQ(card->planes[0][0], 0xAB);
    }
}

// Setting mode 10h over itself counts as leaving and then entering, in that order, while a change
// between text modes tells the observer nothing.
INSTANTIATE_TEST_SUITE_P(
    Modes, SetModeTest,
    ::testing::Values(ModeCase{"text_to_graphics", 0x03, 0x10, {"entered"}},
                      ModeCase{"graphics_to_text", 0x10, 0x03, {"leaving"}},
                      ModeCase{"graphics_to_graphics", 0x10, 0x10, {"leaving", "entered"}},
                      ModeCase{"text_to_text", 0x03, 0x03, {}},
                      ModeCase{"graphics_to_monochrome_text", 0x10, 0x07, {"leaving"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetMode, ReturnsTheFaultOfTheObserver) {
    auto card = std::make_unique<EgaCard>();
    BiosVideo bios(*card);
    RecordingObserver observer;
    observer.fault = Fault::because("no display");
    bios.attach(&observer);
    const Fault fault = bios.set_mode(0x10);
    // Stops here if there is no fault, since the text is only worth reading from one.
    ASSERT_TRUE(fault);
    EXPECT_STREQ(fault.text(), "no display");
    // The fault does not undo the change: the new mode stays current.
    EXPECT_EQ(bios.current_mode(), 0x10);
}

// An observer is optional; the mode is still set and the display enabled.
TEST(SetMode, WithoutAnObserverThereIsNoFault) {
    auto card = std::make_unique<EgaCard>();
    BiosVideo bios(*card);
    EXPECT_FALSE(bios.set_mode(0x10));
    EXPECT_TRUE(card->display_enabled());
    EXPECT_FALSE(bios.set_mode(0x03));
}

}  // namespace
}  // namespace quillmar
