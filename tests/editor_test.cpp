// The palette grid and the editor's keys, on whole headless runs over a
// picture of colour bands.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "front_ends/window_title.h"
#include "picture/palette.h"
#include "support/memory_files.h"
#include "glyphs.h"
#include "pcx_builder.h"
#include "program_harness.h"
#include "recording_front_end.h"

namespace quillmar {
namespace {

using testing::Bytes;
using testing::ProgramHarness;
using testing::RecordingFrontEnd;
using testing::Snapshot;

// Together with cell_height this turns text cells into pixels: cell (row 3, column 62) begins at x
// = 62 * 8 = 496. The tests find the palette grid by such cell numbers, so a change here moves
// every expected position.
constexpr int cell_width = 8;

// Bands 40 pixels wide of all 16 colours, shifted by one colour every 50 rows,
// so that the picture under the grid is not of one colour.
int band_colour(int x, int y) { return (x / 40 + y / 50) % 16; }

// Each call builds the same bytes afresh. The tests rely on that: they compare a file after a run
// with a new call of this function to show that nothing was written into it.
Bytes band_picture() { return testing::pcx_picture(640, 350, band_colour); }

// One whole run of the program over its own in-memory copy of the picture, finished by the time
// the constructor returns. What is left to a test is to look at the file, the snapshots and the
// final program state; a second run needs a second EditorRun.
struct EditorRun {
    MemoryFiles files{"pic.pcx", band_picture()};
    RecordingFrontEnd front_end;
    // Starts out empty and is assigned in the constructor body, because the run needs `files` and
    // `front_end` to be complete first.
    testing::FinishedRun run;

    explicit EditorRun(std::vector<KeyCode> keys) : front_end(std::move(keys)) {
        run = ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    }
    // Snapshot 0 is the screen before the first key and snapshot n the one after the n-th key. A
    // key that ends the editor, such as Esc, leaves no snapshot of its own. Asking for one that
    // was not taken throws from at() and fails the test instead of reading past the end.
    const Snapshot& frame(std::size_t n) const { return front_end.snapshots.at(n); }
};

// The bounds are half open: text columns 61 to 78 and rows 1 to 8. Column 78 is included for the
// title alone, whose 18 characters run from column 61 to 78; in the rows below it the picture
// shows through there.
bool in_grid_area(int x, int y) {
    return x >= 61 * cell_width && x < 79 * cell_width && y >= 1 * cell_height && y < 9 * cell_height;
}

using testing::glyph_pixel;

// The colour numbers of text cell (row, column): glyph pixels as `ink`,
// the others as `paper`.
::testing::AssertionResult cell_shows(const Snapshot& frame, int row, int column, std::uint8_t character,
                                      int ink, int paper) {
    // Stops at the first pixel that differs, so a failure names one place and both colours.
    // Checking the paper pixels as well as the ink catches leftovers of an earlier character in
    // the cell.
    for (int y = 0; y < cell_height; ++y) {
        for (int x = 0; x < cell_width; ++x) {
            const int expected = glyph_pixel(character, x, y) ? ink : paper;
            const int actual = frame.colour(column * cell_width + x, row * cell_height + y);
            if (actual != expected) {
                return ::testing::AssertionFailure()
                       << "cell " << row << "," << column << " pixel " << x << "," << y << " is colour "
                       << actual << ", not " << expected;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The raw colours of a cell, row by row from its top left pixel. With these two cells, or one cell
// in two snapshots, can be compared without saying which character or colours they should show.
std::vector<std::uint8_t> cell_colours(const Snapshot& frame, int row, int column) {
    std::vector<std::uint8_t> colours;
    for (int y = 0; y < cell_height; ++y) {
        for (int x = 0; x < cell_width; ++x) colours.push_back(frame.colour(column * cell_width + x, row * cell_height + y));
    }
    return colours;
}

// The cursor's cell on the picture's own colours, the EGA's first ones:
// filled with colour 15 (white, the farthest from colour 0's black), its
// digit in colour 0 (black, the farthest from white).
constexpr int cursor_ink = 0;
constexpr int cursor_paper = 15;

// The cursor's cell on any palette: the digit's pixels of one colour, the
// others of another, the fill unlike colour 0 (the other cells' background)
// and the digit unlike the fill.
::testing::AssertionResult cursor_cell_shows(const Snapshot& frame, int row, int column, std::uint8_t character) {
    int ink = -1, paper = -1;
    for (int y = 0; y < cell_height; ++y) {
        for (int x = 0; x < cell_width; ++x) {
            (glyph_pixel(character, x, y) ? ink : paper) = frame.colour(column * cell_width + x, row * cell_height + y);
        }
    }
    if (::testing::AssertionResult shown = cell_shows(frame, row, column, character, ink, paper); !shown) return shown;
    const Rgb fill = palette_rgb(frame.palette[static_cast<std::size_t>(paper)]);
    if (fill == palette_rgb(frame.palette[0])) {
        return ::testing::AssertionFailure() << "the cursor's cell " << row << "," << column << " is filled with colour "
                                             << paper << ", the colour of the other cells' background";
    }
    if (palette_rgb(frame.palette[static_cast<std::size_t>(ink)]) == fill) {
        return ::testing::AssertionFailure() << "the cursor's digit at " << row << "," << column << " cannot be read";
    }
    return ::testing::AssertionSuccess();
}

// With no keys given, snapshot 0 is the screen as the editor first draws it.
TEST(PaletteGrid, LabelsStandAboveAndLeftOfTheGrid) {
    EditorRun editor({});
    const Snapshot& first = editor.frame(0);
    const std::string title = "Palette-Registers:";
    for (std::size_t i = 0; i < title.size(); ++i) {
        EXPECT_TRUE(cell_shows(first, 1, 61 + static_cast<int>(i), static_cast<std::uint8_t>(title[i]), 6, 0));
    }
    // The corner where the column of bit letters meets the row of register letters is a drawn
    // blank, black all over, and not a hole through which the picture shows.
    EXPECT_TRUE(cell_shows(first, 2, 61, ' ', 15, 0));
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(cell_shows(first, 2, 62 + i, static_cast<std::uint8_t>('a' + i), 15, 0));
    }
    // The order of these letters is the order of the bits from the highest down: row k of the grid
    // stands for bit 5 - k, so 'r' is bit 5 (20h) and 'B' is bit 0 (01h). The other tests lean on
    // the same rule.
    const std::string bits = "rgbRGB";
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(cell_shows(first, 3 + k, 61, static_cast<std::uint8_t>(bits[static_cast<std::size_t>(k)]), 15, 0));
    }
    // Starts at row 2, since the title's last character covers column 78 in row 1. ASSERT ends the
    // test at the first wrong pixel, where EXPECT could report hundreds.
    for (int y = 2 * cell_height; y < 9 * cell_height; ++y) {
        for (int x = 78 * cell_width; x < 79 * cell_width; ++x) {
            ASSERT_EQ(first.colour(x, y), band_colour(x, y)) << "column 78 keeps the picture at " << x << "," << y;
        }
    }
}

// One Down is needed before the cells can be checked: until the cursor moves, the cell of register
// a, row r is marked over the picture and has no plain paper. Afterwards the cursor's new cell is
// the one left out.
TEST(PaletteGrid, CellsShowTheBitsOfEachRegister) {
    EditorRun editor({keys::down});   // the cursor leaves register a, row r
    const Snapshot& frame = editor.frame(1);
    const PaletteTable& palette = editor.run.program->editor.palette_table;
    for (int i = 0; i < 16; ++i) {
        for (int k = 0; k < 6; ++k) {
            if (i == 0 && k == 1) continue;   // the cursor's cell
            // Traced for register b holding 01h: k = 5 shifts by 0 and gives 1, while k = 0 to 4
            // shift the single bit out and give 0, so the '1' stands in row B.
            const bool set = (palette[static_cast<std::size_t>(i)] >> (5 - k)) & 1;
            EXPECT_TRUE(cell_shows(frame, 3 + k, 62 + i, set ? '1' : '0', 7, 0));
        }
    }
    // Guards the checks above: if the two digits looked alike, cell_shows would accept either one
    // for any bit.
    EXPECT_NE(cell_colours(frame, 3, 62 + 15), cell_colours(frame, 3, 62 + 0)) << "1 and 0 differ";
}

TEST(PaletteGrid, CursorCellIsFilledAndStaysWhileNothingChanges) {
    EditorRun editor({{'x', 0x2D}, {'x', 0x2D}, keys::right});
    const Snapshot& first = editor.frame(0);
    // The first pass fills the cell over the picture as every later one does.
    EXPECT_TRUE(cell_shows(first, 3, 62, '0', cursor_ink, cursor_paper));
    // Keys that change nothing leave the cursor's cell as it was: it never blinks.
    EXPECT_EQ(cell_colours(editor.frame(1), 3, 62), cell_colours(first, 3, 62));
    EXPECT_EQ(cell_colours(editor.frame(2), 3, 62), cell_colours(first, 3, 62));
    // After a move the new cell is filled, the one left behind drawn as the others.
    EXPECT_TRUE(cell_shows(editor.frame(3), 3, 63, '0', cursor_ink, cursor_paper));
    EXPECT_TRUE(cell_shows(editor.frame(3), 3, 62, '0', 7, 0)) << "the cell left behind is drawn afresh";
}

TEST(PaletteGrid, SpaceUnderTheCursorShowsTheNewDigitOnly) {
    EditorRun editor({keys::right, keys::space});   // register b, row r: bit 5 of 01h, clear
    EXPECT_TRUE(cell_shows(editor.frame(2), 3, 63, '1', cursor_ink, cursor_paper));
}

// Every pass, whatever the keys: each cell shows its bit of the palette on
// the screen, the cursor's cell filled, every other in colour 7 on colour 0.
struct GridCase {
    const char* name;
    std::vector<KeyCode> keys;
    // Entry n belongs to key n, counted from 0, so this list must be as long as `keys`; a missing
    // entry makes at() throw.
    std::vector<GridCursor> cursor_at_each;     // where the cursor is at each pass after the first
};

// GoogleTest prints a parameter through this operator, so a failure shows the name of the case and
// not a dump of its bytes. The other case types below have one for the same reason.
std::ostream& operator<<(std::ostream& out, const GridCase& c) { return out << c.name; }

class GridPassTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridPassTest, EveryCellShowsItsOneDigit) {
    const GridCase& c = GetParam();
    EditorRun editor(c.keys);
    ASSERT_EQ(editor.front_end.snapshots.size(), c.keys.size() + 1);
    for (std::size_t pass = 0; pass < editor.front_end.snapshots.size(); ++pass) {
        const Snapshot& frame = editor.frame(pass);
        const GridCursor cursor = pass == 0 ? GridCursor{} : c.cursor_at_each.at(pass - 1);
        for (int i = 0; i < 16; ++i) {
            for (int k = 0; k < 6; ++k) {
                const bool set = (frame.palette[static_cast<std::size_t>(i)] >> (5 - k)) & 1;
                const std::uint8_t digit = set ? '1' : '0';
                if (i == cursor.column && k == cursor.row) {
                    ASSERT_TRUE(cursor_cell_shows(frame, 3 + k, 62 + i, digit)) << "pass " << pass;
                } else {
                    ASSERT_TRUE(cell_shows(frame, 3 + k, 62 + i, digit, 7, 0))
                        << "pass " << pass << ", register " << i << ", row " << k;
                }
            }
        }
    }
}

// A KeyCode pairs the character with the keyboard's scan code. Ctrl with a letter gives the
// letter's place in the alphabet, so Ctrl+Z is 26 = 1Ah, while the scan code stays that of the
// plain key.
const KeyCode letter_q{'q', 0x10};
const KeyCode ctrl_z{0x1A, 0x2C};
const KeyCode ctrl_y{0x19, 0x15};
const KeyCode ctrl_s{0x13, 0x1F};

// The expected cursors show that undo and redo also move the cursor to the cell they change. In
// the redo case it has gone on to (2, 1) when Ctrl+Y puts it back on (0, 1), where the flip was
// made.
INSTANTIATE_TEST_SUITE_P(
    Keys, GridPassTest,
    ::testing::Values(
        GridCase{"move", {keys::down, keys::right}, {{0, 1}, {1, 1}}},
        GridCase{"space_and_space_again", {keys::down, keys::space, keys::space}, {{0, 1}, {0, 1}, {0, 1}}},
        GridCase{"a_letter_after_space", {keys::down, keys::space, letter_q, letter_q}, {{0, 1}, {0, 1}, {0, 1}, {0, 1}}},
        GridCase{"compare_on_and_off", {keys::down, keys::space, keys::tab, keys::tab}, {{0, 1}, {0, 1}, {0, 1}, {0, 1}}},
        GridCase{"undo_brings_the_cursor_back", {keys::down, keys::space, keys::right, ctrl_z},
                 {{0, 1}, {0, 1}, {1, 1}, {0, 1}}},
        GridCase{"redo_from_elsewhere", {keys::down, keys::space, ctrl_z, keys::right, keys::right, ctrl_y},
                 {{0, 1}, {0, 1}, {0, 1}, {1, 1}, {2, 1}, {0, 1}}},
        GridCase{"save_and_go_on", {keys::down, keys::space, ctrl_s, keys::space}, {{0, 1}, {0, 1}, {0, 1}, {0, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The cursor found at a glance, on the screen as the monitor gets it: on any
// palette its cell's background is unlike every other cell's, its digit can
// be read, and it is drawn alike at every pass while nothing changes.
class ScannedFrames : public RecordingFrontEnd {
public:
    using RecordingFrontEnd::RecordingFrontEnd;
    bool shows_frames() const override { return true; }
    KeyCode wait_key(const ScreenFrame& frame) override {
        frames.emplace_back(frame.pixels.begin(), frame.pixels.end());
        return RecordingFrontEnd::wait_key(frame);
    }
    std::vector<std::vector<Rgb>> frames;
};

// A cell's colours on the scanned-out screen, when its digit's pixels are
// all of one colour (ink) and the others all of one colour (paper).
struct CellColours {
    Rgb ink;
    Rgb paper;
    friend bool operator==(const CellColours&, const CellColours&) = default;
};

std::string hex(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.red, c.green, c.blue);
    return text;
}

::testing::AssertionResult cell_colours_of(const std::vector<Rgb>& frame, int row, int column, std::uint8_t digit,
                                           CellColours& colours) {
    bool ink_seen = false, paper_seen = false;
    for (int y = 0; y < cell_height; ++y) {
        for (int x = 0; x < cell_width; ++x) {
            const Rgb pixel = frame[static_cast<std::size_t>((row * cell_height + y) * screen_width + column * cell_width + x)];
            const bool glyph = glyph_pixel(digit, x, y);
            Rgb& kept = glyph ? colours.ink : colours.paper;
            bool& seen = glyph ? ink_seen : paper_seen;
            if (seen && pixel != kept) {
                return ::testing::AssertionFailure() << "cell " << row << "," << column << " shows " << hex(kept)
                                                     << " and " << hex(pixel) << (glyph ? " in its digit" : " around it");
            }
            kept = pixel;
            seen = true;
        }
    }
    return ::testing::AssertionSuccess();
}

struct CursorPaletteCase {
    const char* name;
    testing::Colormap colormap;
};

std::ostream& operator<<(std::ostream& out, const CursorPaletteCase& c) { return out << c.name; }

class CursorAtAGlanceTest : public ::testing::TestWithParam<CursorPaletteCase> {};

TEST_P(CursorAtAGlanceTest, ItsCellIsUnlikeEveryOtherCell) {
    MemoryFiles files("pic.pcx", testing::pcx_picture(640, 350, band_colour, GetParam().colormap));
    // Down the column, across, a flip, a key that does nothing, back round
    // over the left edge to register p.
    ScannedFrames front_end({keys::down, keys::right, keys::right, keys::space, letter_q, keys::up, keys::left,
                             keys::left, keys::left});
    const std::vector<GridCursor> cursor_at = {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 1}, {2, 1},
                                               {2, 0}, {1, 0}, {0, 0}, {15, 0}};
    (void)ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    ASSERT_EQ(front_end.frames.size(), cursor_at.size());
    ASSERT_EQ(front_end.snapshots.size(), cursor_at.size());
    std::vector<CellColours> cursor_cells;
    for (std::size_t pass = 0; pass < cursor_at.size(); ++pass) {
        const std::vector<Rgb>& frame = front_end.frames[pass];
        const auto& palette = front_end.snapshots[pass].palette;
        const GridCursor cursor = cursor_at[pass];
        CellColours cursor_cell{};
        std::vector<CellColours> others;
        for (int i = 0; i < 16; ++i) {
            for (int k = 0; k < 6; ++k) {
                const bool set = (palette[static_cast<std::size_t>(i)] >> (5 - k)) & 1;
                CellColours colours{};
                ASSERT_TRUE(cell_colours_of(frame, 3 + k, 62 + i, set ? '1' : '0', colours)) << "pass " << pass;
                (i == cursor.column && k == cursor.row ? cursor_cell : others.emplace_back()) = colours;
            }
        }
        ASSERT_EQ(others.size(), 95u);
        EXPECT_NE(cursor_cell.ink, cursor_cell.paper) << "pass " << pass << ": the cursor's digit cannot be read";
        for (const CellColours& other : others) {
            ASSERT_NE(cursor_cell.paper, other.paper)
                << "pass " << pass << ": the cursor's cell has the background " << hex(other.paper)
                << " of another cell";
            ASSERT_NE(cursor_cell, other);
        }
        cursor_cells.push_back(cursor_cell);
    }
    // The key that did nothing left the cursor's cell as it was.
    EXPECT_EQ(front_end.frames[5], front_end.frames[4]);
    EXPECT_EQ(cursor_cells[5], cursor_cells[4]);
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, CursorAtAGlanceTest,
    ::testing::Values(
        CursorPaletteCase{"default", testing::ega_colours},
        // Light colours on a white background; colour 8 white too.
        CursorPaletteCase{"bright",
                          {{{0xFF, 0xFF, 0xFF}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55},
                            {0xAA, 0xFF, 0xFF}, {0xFF, 0xAA, 0xFF}, {0xFF, 0xFF, 0xAA}, {0xFF, 0xFF, 0x55},
                            {0xFF, 0xFF, 0xFF}, {0x55, 0xFF, 0x55}, {0xFF, 0x55, 0x55}, {0x55, 0x55, 0xFF},
                            {0xAA, 0xAA, 0xFF}, {0xFF, 0xAA, 0xAA}, {0xAA, 0xFF, 0xAA}, {0xAA, 0xAA, 0xAA}}}},
        // Low levels on black; colour 7 a dark blue, colour 8 black.
        CursorPaletteCase{"dark",
                          {{{0x00, 0x00, 0x00}, {0x00, 0x00, 0x55}, {0x00, 0x55, 0x00}, {0x00, 0x55, 0x55},
                            {0x55, 0x00, 0x00}, {0x55, 0x00, 0x55}, {0x55, 0x55, 0x00}, {0x00, 0x00, 0x55},
                            {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0xAA, 0x00, 0x00},
                            {0x55, 0x55, 0x55}, {0x00, 0x00, 0x55}, {0x55, 0x00, 0x00}, {0x00, 0x55, 0x00}}}},
        // Colours 0 and 7 alike: no other cell can be read, the cursor's can.
        CursorPaletteCase{"grey_on_grey",
                          {{{0xAA, 0xAA, 0xAA}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
                            {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
                            {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
                            {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}}}},
        // Black but for one yellow.
        CursorPaletteCase{"two_colours",
                          {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                            {0, 0, 0}, {0xFF, 0xFF, 0x55}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                            {0, 0, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Tab shows the file's palette, on the screen and in the grid, until Tab
// again or a key that would flip a bit, which then only ends the compare.
TEST(Editor, TabComparesWithTheFilesPalette) {
    EditorRun editor({keys::down, keys::space, keys::tab, keys::tab, keys::tab, keys::right, keys::space,
                      keys::space});
    const auto& opened = editor.frame(0).palette;
    auto edited = opened;
    edited[0] ^= 0x10;
    EXPECT_EQ(editor.frame(2).palette, edited);
    EXPECT_EQ(editor.frame(3).palette, opened) << "Tab shows the file's palette";
    EXPECT_EQ(editor.frame(4).palette, edited) << "Tab again shows the edit";
    EXPECT_EQ(editor.frame(5).palette, opened);
    EXPECT_EQ(editor.frame(6).palette, opened) << "a move is no edit";
    EXPECT_EQ(editor.frame(7).palette, edited) << "Space shows the edited palette again, and flips nothing";
    edited[1] ^= 0x10;
    EXPECT_EQ(editor.frame(8).palette, edited) << "the next Space flips the bit shown";
    EXPECT_EQ(editor.files.writes(), 0);
}

// Three Rights and three Downs lead to register 3 and row 3, whose bit is 5 - 3 = 2, so Space
// makes 03h into 07h. Snapshot 6 is the last before the flip and snapshot 7 the first after it.
TEST(Editor, SpaceOnRegister3RowRChangesEveryPixelOfColour3AndNoOther) {
    EditorRun editor({keys::right, keys::right, keys::right, keys::down, keys::down, keys::down, keys::space});
    const Snapshot& before = editor.frame(6);
    const Snapshot& after = editor.frame(7);
    EXPECT_EQ(editor.run.program->editor.palette_table[3], 0x03 ^ 0x04);
    int changed = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            // The grid has to be skipped: there the flipped digit is redrawn, so pixels change
            // their colour number too, whereas outside it a change can come from the palette
            // register alone.
            if (in_grid_area(x, y)) continue;
            if (before.colour(x, y) == 3) {
                ASSERT_EQ(before.rgb(x, y), palette_rgb(0x03));
                ASSERT_EQ(after.rgb(x, y), palette_rgb(0x07));
                ++changed;
            } else {
                ASSERT_EQ(after.rgb(x, y), before.rgb(x, y)) << x << "," << y;
            }
        }
    }
    // Without this the test would also pass on a picture with no pixel of colour 3 outside the
    // grid.
    EXPECT_GT(changed, 0);
}

// The flip is an exclusive-or, so the second Space takes back the first. Snapshot 2 must differ
// from snapshot 1, or a Space that did nothing would pass as well.
TEST(Editor, SpaceTwiceRestoresThePalette) {
    EditorRun editor({keys::down, keys::space, keys::space});
    EXPECT_EQ(editor.frame(3).palette, editor.frame(1).palette);
    EXPECT_NE(editor.frame(2).palette, editor.frame(1).palette);
    EXPECT_EQ(editor.run.program->editor.palette_table[0], 0x00);
}

struct MoveCase {
    const char* name;
    std::vector<KeyCode> keys;
    std::uint16_t column;
    std::uint16_t row;
};

std::ostream& operator<<(std::ostream& out, const MoveCase& c) { return out << c.name; }

class CursorMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CursorMoveTest, MovesWithWrapAround) {
    const MoveCase& c = GetParam();
    EditorRun editor(c.keys);
    EXPECT_EQ(editor.run.program->editor.grid_cursor.column, c.column);
    EXPECT_EQ(editor.run.program->editor.grid_cursor.row, c.row);
    // The cell the cursor came to is the one filled.
    const Snapshot& last = editor.front_end.snapshots.back();
    const bool set = (editor.run.program->editor.palette_table[c.column] >> (5 - c.row)) & 1;
    EXPECT_TRUE(cell_shows(last, 3 + c.row, 62 + c.column, set ? '1' : '0', cursor_ink, cursor_paper));
}

// Sixteen steps right from a lead round to a again and the seventeenth to b. The extra step makes
// the result differ from that of a cursor that never moved.
INSTANTIATE_TEST_SUITE_P(
    Keys, CursorMoveTest,
    ::testing::Values(
        MoveCase{"left_on_a_goes_to_p", {keys::left}, 15, 0},
        MoveCase{"right_on_p_goes_to_a", {keys::left, keys::right}, 0, 0},
        MoveCase{"up_on_r_goes_to_B", {keys::up}, 0, 5},
        MoveCase{"down_on_B_goes_to_r", {keys::up, keys::down}, 0, 0},
        MoveCase{"right_sixteen_times_comes_round", std::vector<KeyCode>(17, keys::right), 1, 0},
        MoveCase{"other_extended_keys_do_not_move", {keys::down, keys::home, keys::page_up}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares the whole file, so a byte written outside the three of register 3 shows too. The
// header's colour map begins at byte 16 with three bytes for each colour, which puts register 3 at
// 16 + 3 * 3 = 25.
TEST(Editor, EnterAfterAnEditWritesExactlyTheColourMap) {
    EditorRun editor({keys::right, keys::right, keys::right, keys::down, keys::down, keys::down, keys::space,
                      keys::enter});
    EXPECT_EQ(editor.run.exit_code, 0);
    EXPECT_EQ(editor.run.standard_error, "");
    Bytes expected = band_picture();
    // Register 3 is now 07h: red, green and blue each at the high level.
    expected[16 + 9] = 0xAA;
    expected[16 + 10] = 0xAA;
    expected[16 + 11] = 0xAA;
    EXPECT_EQ(editor.files.image(), expected);
    EXPECT_EQ(editor.files.commits(), 1) << "the save reaches the disk";
    EXPECT_FALSE(editor.files.is_open());
}

// Both edits are dropped. The write count is checked beside the bytes because writing the old
// bytes back would leave the same image.
TEST(Editor, EscAfterEditsLeavesTheFileAsItWas) {
    EditorRun editor({keys::space, keys::right, keys::space, keys::esc});
    EXPECT_EQ(editor.run.exit_code, 0);
    EXPECT_EQ(editor.files.image(), band_picture());
    EXPECT_EQ(editor.files.writes(), 0);
    EXPECT_FALSE(editor.files.is_open());
}

// The last key is Ctrl+Enter, which shares the scan code 1Ch with Enter but has the character 0Ah.
// It must not save and end the run, and the five snapshots, one at the start and one after each of
// the four keys, show that it does not.
TEST(Editor, OtherCharactersOnlyRedraw) {
    EditorRun editor({{'a', 0x1E}, {'7', 0x08}, {'%', 0x06}, {0x0A, 0x1C}});
    EXPECT_EQ(editor.run.program->editor.grid_cursor.column, 0);
    EXPECT_EQ(editor.run.program->editor.grid_cursor.row, 0);
    EXPECT_EQ(editor.front_end.snapshots.size(), 5u);
    EXPECT_EQ(editor.files.image(), band_picture());
}

// What undo, redo, compare and Ctrl+S leave in the file, against a run of
// plain keys that must leave the same bytes (none: the file as it was).
struct HistoryCase {
    const char* name;
    std::vector<KeyCode> keys;
    // Has to end with a key that saves, or the run it describes leaves the file as it was and the
    // test stops at its ASSERT_NE.
    std::vector<KeyCode> same_file_as;
    int writes;
};

std::ostream& operator<<(std::ostream& out, const HistoryCase& c) { return out << c.name; }

class HistoryTest : public ::testing::TestWithParam<HistoryCase> {};

// The expected bytes come from a second run with simpler keys and not from a table, so the test
// needs no knowledge of how a palette value is stored in the file.
TEST_P(HistoryTest, LeavesTheFileAsThePlainKeysDo) {
    const HistoryCase& c = GetParam();
    EditorRun editor(c.keys);
    EXPECT_EQ(editor.run.exit_code, 0) << editor.run.standard_error;
    EXPECT_EQ(editor.files.writes(), c.writes);
    if (c.same_file_as.empty()) {
        EXPECT_EQ(editor.files.image(), band_picture());
    } else {
        EditorRun plain(c.same_file_as);
        // Makes sure the plain keys did change the file; if they did not, two untouched files
        // would compare equal and prove nothing.
        ASSERT_NE(plain.files.image(), band_picture());
        EXPECT_EQ(editor.files.image(), plain.files.image());
    }
}

// Flips bit 5 (20h) of register a, where the cursor starts, and saves.
const std::vector<KeyCode> flip_a_r_and_save = {keys::space, keys::enter};

INSTANTIATE_TEST_SUITE_P(
    Keys, HistoryTest,
    ::testing::Values(
        HistoryCase{"every_flip_undone_then_esc", {keys::space, keys::right, keys::space, ctrl_z, ctrl_z, keys::esc}, {}, 0},
        HistoryCase{"every_flip_undone_then_enter", {keys::space, keys::down, keys::space, ctrl_z, keys::backspace, keys::enter}, {}, 1},
        HistoryCase{"undo_past_the_first_flip_does_nothing", {keys::space, ctrl_z, ctrl_z, ctrl_z, keys::enter}, {}, 1},
        HistoryCase{"redo_brings_the_flip_back", {keys::space, ctrl_z, keys::right, ctrl_y, keys::enter}, flip_a_r_and_save, 1},
        HistoryCase{"redo_past_the_last_does_nothing", {keys::space, ctrl_y, ctrl_y, keys::enter}, flip_a_r_and_save, 1},
        HistoryCase{"a_new_flip_drops_what_could_be_redone",
                    {keys::right, keys::space, ctrl_z, keys::left, keys::space, ctrl_y, keys::enter}, flip_a_r_and_save, 1},
        HistoryCase{"compare_then_enter_saves_the_edit", {keys::space, keys::tab, keys::enter}, flip_a_r_and_save, 1},
        HistoryCase{"save_and_go_on_then_esc_keeps_the_saved_bytes",
                    {keys::space, ctrl_s, keys::right, keys::space, keys::esc}, flip_a_r_and_save, 1},
        HistoryCase{"undo_stops_at_the_save", {keys::space, ctrl_s, ctrl_z, keys::esc}, flip_a_r_and_save, 1},
        // The undo would be saved by Enter, if it went before the save.
        HistoryCase{"undo_after_a_save_cannot_go_before_it", {keys::space, ctrl_s, ctrl_z, keys::enter},
                    flip_a_r_and_save, 2},
        HistoryCase{"compare_after_a_save_shows_the_saved_palette",
                    {keys::space, ctrl_s, keys::tab, keys::esc}, flip_a_r_and_save, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The history holds FlipHistory::capacity flips, 4,096: as many undos give
// them all back, and one flip more forgets the oldest. Typed as a key
// script, with no screen looked at.
std::vector<KeyCode> repeated(KeyCode key, std::size_t times) { return std::vector<KeyCode>(times, key); }

std::vector<KeyCode> joined_keys(std::initializer_list<std::vector<KeyCode>> parts) {
    std::vector<KeyCode> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(FlipHistoryLimit, CapacityIs4096) { EXPECT_EQ(FlipHistory::capacity, 4096u); }

TEST(FlipHistoryLimit, AsManyUndosAsTheCapacityGiveEveryFlipBack) {
    // a's r, then a's g 4,095 times: 4,096 flips, register a 30h.
    MemoryFiles files("pic.pcx", band_picture());
    const auto keys = joined_keys({{keys::space, keys::down}, repeated(keys::space, 4095), repeated(ctrl_z, 4096),
                                   {keys::enter}});
    auto run = ProgramHarness(files, {"pic.pcx"}).keys(keys).run();
    EXPECT_EQ(run.exit_code, 0) << run.standard_error;
    EXPECT_EQ(files.writes(), 1);
    EXPECT_EQ(files.image(), band_picture());
}

TEST(FlipHistoryLimit, OneFlipMoreForgetsTheOldest) {
    // a's r once, then a's g 4,096 times: 4,097 flips. The last one pushed
    // the first out; 4,096 undos take back every flip of g (an even number,
    // so g is as it was) and the 4,097th finds nothing. Register a is left
    // 00h ^ 20h = 20h: red 55h, green and blue 00h.
    MemoryFiles files("pic.pcx", band_picture());
    const auto keys = joined_keys({{keys::space, keys::down}, repeated(keys::space, 4096), repeated(ctrl_z, 4097),
                                   {keys::enter}});
    auto run = ProgramHarness(files, {"pic.pcx"}).keys(keys).run();
    EXPECT_EQ(run.exit_code, 0) << run.standard_error;
    EXPECT_EQ(run.program->editor.palette_table[0], 0x20);
    Bytes expected = band_picture();
    expected[16] = 0x55;
    EXPECT_EQ(files.image(), expected);
}

// A Ctrl+S that is refused loses no edit: the editor goes on, and a later
// save that can write puts the edit in; one never made good is told at the end.
TEST(Editor, ARefusedSaveAndGoOnGoesOn) {
    // Does not use EditorRun, which has finished its run before a test could tell the file to
    // refuse writing.
    MemoryFiles files("pic.pcx", band_picture());
    files.refuse_writing(EACCES);
    RecordingFrontEnd front_end({keys::space, ctrl_s, keys::right, keys::space, keys::esc});
    auto run = ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    // One snapshot at the start and one after each of the four keys before Esc; had the refused
    // Ctrl+S ended the editor, there would be fewer.
    EXPECT_EQ(front_end.snapshots.size(), 5u) << "the editor went on after the refused save";
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error, "quillmar: could not save the palette to pic.pcx: the file is read-only\n");
    EXPECT_EQ(files.writes(), 0);
    EXPECT_EQ(files.image(), band_picture());
}

// What the editor tells its surroundings at every wait, for the title.
class StatusRecorder : public RecordingFrontEnd {
public:
    using RecordingFrontEnd::RecordingFrontEnd;
    // Keeps a copy of each status in the order told, so a test can check both how often the editor
    // reports and what it says.
    void status_changed(const ProgramStatus& status) override { statuses.push_back(status); }
    std::vector<ProgramStatus> statuses;
};

TEST(Editor, TellsTheRegisterUnderTheCursorAndWhetherThePaletteWasEdited) {
    MemoryFiles files("pic.pcx", band_picture());
    StatusRecorder front_end({keys::right, keys::space, keys::tab, keys::tab, ctrl_z, ctrl_z});
    (void)ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    // Only changes are told: the second Ctrl+Z has nothing left to undo.
    ASSERT_EQ(front_end.statuses.size(), 6u);
    // Puts edited, register index and register value into one string, so a failure shows all three
    // at once. Values are decimal: 33 is 21h.
    const auto told = [&](std::size_t n) {
        const ProgramStatus& s = front_end.statuses[n];
        return std::to_string(s.edited) + " " + std::to_string(s.register_index) + " " + std::to_string(s.register_value);
    };
    EXPECT_EQ(told(0), "0 0 0");
    EXPECT_EQ(told(1), "0 1 1") << "Right";
    EXPECT_EQ(told(2), "1 1 33") << "Space: 01h + 20h";
    EXPECT_EQ(told(3), "1 1 1") << "Tab shows the file's value, the palette still edited";
    EXPECT_EQ(told(4), "1 1 33") << "Tab again";
    EXPECT_EQ(told(5), "0 1 1") << "Ctrl+Z";
    EXPECT_FALSE(front_end.statuses[0].partly_shown());
}

// The mode has 350 lines, so of 480 the last 130 are not shown while the full width is. The first
// status, told before any key, must say so already.
TEST(Editor, TellsHowMuchOfALargerPictureIsShown) {
    MemoryFiles files("pic.pcx", testing::pcx_picture(640, 480, band_colour));
    StatusRecorder front_end(std::vector<KeyCode>{});
    (void)ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    ASSERT_FALSE(front_end.statuses.empty());
    const ProgramStatus& status = front_end.statuses[0];
    EXPECT_EQ(status.picture_width, 640);
    EXPECT_EQ(status.picture_height, 480);
    EXPECT_EQ(status.shown_width, 640);
    EXPECT_EQ(status.shown_height, 350);
}

// A click on a bit cell moves the cursor there and flips the bit, one step
// for undo; on a register's letter it moves the cursor to the register;
// anywhere else it does nothing.
struct ClickCase {
    const char* name;
    std::vector<InputEvent> input;
    GridCursor cursor;
    std::vector<KeyCode> same_file_as;   // after Enter; none: as it was
};

std::ostream& operator<<(std::ostream& out, const ClickCase& c) { return out << c.name; }

class ClickTest : public ::testing::TestWithParam<ClickCase> {};

// Pixel (x, y) inside text cell (row, column), off its corner.
InputEvent click_in_cell(int row, int column) {
    // The offsets 3 and 5 lie within a cell, so the program has to round down to find it: cell (5,
    // 65) is clicked at (523, 75), and 523 / 8 = 65, 75 / 14 = 5.
    return InputEvent::click_at(static_cast<std::int16_t>(column * cell_width + 3),
                                static_cast<std::int16_t>(row * cell_height + 5));
}

// Enter is added to the input of each case so that a flip reaches the file. Where a case gives
// plain keys, the click must leave the same bytes as moving there and pressing Space.
TEST_P(ClickTest, ActsOnTheCellClicked) {
    const ClickCase& c = GetParam();
    MemoryFiles files("pic.pcx", band_picture());
    std::vector<InputEvent> input = c.input;
    input.push_back(keys::enter);
    auto run = ProgramHarness(files, {"pic.pcx"}).input(input).run();
    EXPECT_EQ(run.exit_code, 0) << run.standard_error;
    EXPECT_EQ(run.program->editor.grid_cursor.column, c.cursor.column);
    EXPECT_EQ(run.program->editor.grid_cursor.row, c.cursor.row);
    if (c.same_file_as.empty()) {
        EXPECT_EQ(files.image(), band_picture());
    } else {
        EditorRun plain(c.same_file_as);
        EXPECT_EQ(files.image(), plain.files.image());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ClickTest,
    ::testing::Values(
        ClickCase{"on_a_bit_cell", {click_in_cell(5, 65)}, {3, 2},
                  {keys::right, keys::right, keys::right, keys::down, keys::down, keys::space, keys::enter}},
        ClickCase{"on_the_top_left_cell", {InputEvent::click_at(62 * 8, 3 * 14)}, {0, 0}, {keys::space, keys::enter}},
        ClickCase{"on_the_bottom_right_cell", {InputEvent::click_at(78 * 8 - 1, 9 * 14 - 1)}, {15, 5},
                  {keys::left, keys::up, keys::space, keys::enter}},
        ClickCase{"twice_on_one_cell", {click_in_cell(3, 62), click_in_cell(3, 62)}, {0, 0}, {}},
        ClickCase{"then_undone", {click_in_cell(4, 70), ctrl_z}, {8, 1}, {}},
        ClickCase{"on_a_register_letter", {click_in_cell(2, 66)}, {4, 0}, {}},
        ClickCase{"on_a_bit_letter", {click_in_cell(4, 61)}, {0, 0}, {}},
        ClickCase{"right_of_the_grid", {click_in_cell(4, 78)}, {0, 0}, {}},
        ClickCase{"on_the_title", {click_in_cell(1, 65)}, {0, 0}, {}},
        // A click on the picture picks the register of the pixel clicked,
        // colour (x / 40 + y / 50) mod 16 of the bands, and flips nothing.
        ClickCase{"below_the_grid", {click_in_cell(9, 62)}, {14, 0}, {}},
        ClickCase{"on_the_picture", {InputEvent::click_at(10, 300)}, {6, 0}, {}},
        ClickCase{"on_the_picture_keeps_the_bit_row", {keys::down, keys::down, InputEvent::click_at(639, 0)}, {15, 2}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// What is shown is what Enter saves, except while Tab compares, which the
// title tells; a key or click that would flip a bit during a compare only
// ends it. Each case types its input, then Enter: the screen and the title
// at that last wait, and the file's bytes after it.
struct ShownAndSavedCase {
    const char* name;
    std::vector<InputEvent> input;
    PaletteValue shown_a;                                   // register a on the card
    GridCursor cursor;
    std::string title;
    std::vector<std::pair<std::size_t, std::uint8_t>> saved;   // file offset, new byte; nothing else changes
};

std::ostream& operator<<(std::ostream& out, const ShownAndSavedCase& c) { return out << c.name; }

class ShownAndSavedTest : public ::testing::TestWithParam<ShownAndSavedCase> {};

TEST_P(ShownAndSavedTest, TheScreenTheTitleAndTheFile) {
    const ShownAndSavedCase& c = GetParam();
    MemoryFiles files("pic.pcx", band_picture());
    StatusRecorder front_end({keys::enter});
    auto run = ProgramHarness(files, {"pic.pcx"}).input(c.input).front_end(front_end).run();
    ASSERT_EQ(run.exit_code, 0) << run.standard_error;
    ASSERT_EQ(front_end.snapshots.size(), 1u) << "Enter came at the first wait after the input";
    const Snapshot& last = front_end.snapshots[0];
    EXPECT_EQ(last.palette[0], c.shown_a);
    const EditorState& editor = run.program->editor;
    EXPECT_EQ(PaletteTable(last.palette), editor.shown_palette());
    EXPECT_EQ(editor.grid_cursor.column, c.cursor.column);
    EXPECT_EQ(editor.grid_cursor.row, c.cursor.row);
    // The grid shows the palette on the screen.
    for (int i = 0; i < 16; ++i) {
        for (int k = 0; k < 6; ++k) {
            const bool set = (last.palette[static_cast<std::size_t>(i)] >> (5 - k)) & 1;
            const std::uint8_t digit = set ? '1' : '0';
            if (i == c.cursor.column && k == c.cursor.row) {
                EXPECT_TRUE(cursor_cell_shows(last, 3 + k, 62 + i, digit));
            } else {
                EXPECT_TRUE(cell_shows(last, 3 + k, 62 + i, digit, 7, 0)) << "register " << i << ", row " << k;
            }
        }
    }
    ASSERT_FALSE(front_end.statuses.empty());
    EXPECT_EQ(window_title("pic.pcx", WriteAccess::granted, front_end.statuses.back()), c.title);
    Bytes expected = band_picture();
    for (const auto& [offset, byte] : c.saved) expected[offset] = byte;
    EXPECT_EQ(files.image(), expected);
}

const KeyCode space = keys::space;
const KeyCode tab = keys::tab;
// Register a's colour-map entry (bytes 16 to 18) when a is 20h: 55h 00h 00h.
const std::vector<std::pair<std::size_t, std::uint8_t>> a_saved_as_20h = {{16, 0x55}};

INSTANTIATE_TEST_SUITE_P(
    Keys, ShownAndSavedTest,
    ::testing::Values(
        // Space during a compare only ends it: the 1 it shows is the 1 saved.
        ShownAndSavedCase{"space_tab_space", {space, tab, space}, 0x20, {0, 0},
                          "QUILLMAR - *pic.pcx - a 20h #550000", a_saved_as_20h},
        ShownAndSavedCase{"space_tab_space_space", {space, tab, space, space}, 0x00, {0, 0},
                          "QUILLMAR - pic.pcx - a 00h #000000", {}},
        // Enter while comparing saves the edit, not what is shown.
        ShownAndSavedCase{"space_tab", {space, tab}, 0x00, {0, 0},
                          "QUILLMAR - *pic.pcx - comparing with the file - a 00h #000000", a_saved_as_20h},
        ShownAndSavedCase{"space_tab_tab", {space, tab, tab}, 0x20, {0, 0},
                          "QUILLMAR - *pic.pcx - a 20h #550000", a_saved_as_20h},
        ShownAndSavedCase{"a_move_goes_on_comparing", {space, tab, keys::down}, 0x00, {0, 1},
                          "QUILLMAR - *pic.pcx - comparing with the file - a 00h #000000", a_saved_as_20h},
        ShownAndSavedCase{"space_tab_undo", {space, tab, ctrl_z}, 0x20, {0, 0},
                          "QUILLMAR - *pic.pcx - a 20h #550000", a_saved_as_20h},
        ShownAndSavedCase{"space_tab_backspace_backspace", {space, tab, keys::backspace, keys::backspace}, 0x00,
                          {0, 0}, "QUILLMAR - pic.pcx - a 00h #000000", {}},
        ShownAndSavedCase{"space_undo_tab_redo", {space, ctrl_z, tab, ctrl_y}, 0x00, {0, 0},
                          "QUILLMAR - pic.pcx - a 00h #000000", {}},
        ShownAndSavedCase{"space_undo_tab_redo_redo", {space, ctrl_z, tab, ctrl_y, ctrl_y}, 0x20, {0, 0},
                          "QUILLMAR - *pic.pcx - a 20h #550000", a_saved_as_20h},
        // A click on a bit during a compare only ends it: the cursor stays.
        ShownAndSavedCase{"space_tab_click_on_the_bit", {space, tab, click_in_cell(3, 62)}, 0x20, {0, 0},
                          "QUILLMAR - *pic.pcx - a 20h #550000", a_saved_as_20h},
        ShownAndSavedCase{"space_tab_click_on_another_bit", {space, tab, click_in_cell(4, 63)}, 0x20, {0, 0},
                          "QUILLMAR - *pic.pcx - a 20h #550000", a_saved_as_20h},
        // The second click flips b's g: 01h to 11h, 00h 55h AAh.
        ShownAndSavedCase{"space_tab_click_twice", {space, tab, click_in_cell(4, 63), click_in_cell(4, 63)}, 0x20,
                          {1, 1}, "QUILLMAR - *pic.pcx - b 11h #0055AA", {{16, 0x55}, {20, 0x55}}},
        // A click on a register's letter only moves the cursor, as Right does.
        ShownAndSavedCase{"space_tab_click_on_a_letter", {space, tab, click_in_cell(2, 63)}, 0x00, {1, 0},
                          "QUILLMAR - *pic.pcx - comparing with the file - b 01h #0000AA", a_saved_as_20h},
        // Ctrl+S saves the edit and so ends the compare.
        ShownAndSavedCase{"space_tab_save", {space, tab, ctrl_s}, 0x20, {0, 0},
                          "QUILLMAR - pic.pcx - a 20h #550000", a_saved_as_20h},
        // A save that changes nothing keeps what can be redone...
        ShownAndSavedCase{"redo_after_a_save_of_nothing", {space, ctrl_z, ctrl_s, ctrl_y}, 0x20, {0, 0},
                          "QUILLMAR - *pic.pcx - a 20h #550000", a_saved_as_20h},
        // ...but no undo goes back past it;
        ShownAndSavedCase{"no_undo_past_a_save_of_nothing", {space, space, ctrl_s, ctrl_z}, 0x00, {0, 0},
                          "QUILLMAR - pic.pcx - a 00h #000000", {}},
        // and a save that changed the file drops what could be redone.
        ShownAndSavedCase{"no_redo_after_a_save_of_a_change", {space, keys::down, space, ctrl_z, ctrl_s, ctrl_y},
                          0x20, {0, 1}, "QUILLMAR - pic.pcx - a 20h #550000", a_saved_as_20h}),
    [](const auto& info) { return std::string(info.param.name); });

// A person at the screen is told why a save was refused, and goes on editing.
class PersonAtTheScreen : public RecordingFrontEnd {
public:
    using RecordingFrontEnd::RecordingFrontEnd;
    // Answers that a person was told. In the refused Enter test below the editor then stays open
    // with the edit still in hand. The text is copied into a string, so the caller's pointer need
    // not stay valid.
    bool tell_person(const char* text) override {
        told.emplace_back(text);
        return true;
    }
    void show_help() override { ++helps; }
    std::vector<std::string> told;
    int helps = 0;
};

TEST(Editor, F1AsksForTheKeysAndChangesNothing) {
    MemoryFiles files("pic.pcx", band_picture());
    PersonAtTheScreen front_end({keys::function_key(1), keys::function_key(1), keys::esc});
    auto run = ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    EXPECT_EQ(front_end.helps, 2);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.program->editor.palette_table, run.program->editor.file_palette);
    EXPECT_EQ(files.writes(), 0);
}

// The front end hears of both refusals, one for Enter and one for Ctrl+S, but the error output has
// a single line, written for the edit that was still unsaved when Esc ended the run.
TEST(Editor, ARefusedEnterWithAPersonThereGoesOn) {
    MemoryFiles files("pic.pcx", band_picture());
    files.refuse_writing(EACCES);
    PersonAtTheScreen front_end({keys::space, keys::enter, ctrl_s, keys::right, keys::esc});
    auto run = ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    EXPECT_EQ(front_end.snapshots.size(), 5u) << "the editor went on after the refused Enter";
    EXPECT_EQ(front_end.told, (std::vector<std::string>(2, "The palette could not be saved: the file is read-only.")));
    EXPECT_EQ(run.exit_code, 1) << "the edit was never saved";
    EXPECT_EQ(run.standard_error, "quillmar: could not save the palette to pic.pcx: the file is read-only\n");
    EXPECT_EQ(files.writes(), 0);
}

struct FailedSaveCase {
    const char* name;
    FailingCall call;
    // The errno value the failing call leaves. It is 0 for a short write that reports no error;
    // that number describes no failure, so this case expects a reason in words of its own.
    int error;
    const char* reason;
};

std::ostream& operator<<(std::ostream& out, const FailedSaveCase& c) { return out << c.name; }

class FailedSaveTest : public ::testing::TestWithParam<FailedSaveCase> {};

// Whichever step of the save fails, the program must end with exit code 1, be back in text mode
// 03h, where the message can be read, and have closed the file.
TEST_P(FailedSaveTest, IsReportedAfterTheDisplayIsRestored) {
    const FailedSaveCase& c = GetParam();
    MemoryFiles files("pic.pcx", band_picture());
    files.fail(c.call, c.error);
    RecordingFrontEnd front_end({keys::space, keys::enter});
    auto run = ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error, std::string("quillmar: could not save the palette to pic.pcx: ") + c.reason + "\n");
    EXPECT_EQ(run.pc->bios_video.current_mode(), text_mode_03h);
    EXPECT_FALSE(files.is_open());
    const Bytes original = band_picture();
    ASSERT_EQ(files.image().size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        // Bytes 16 to 63 are the colour map, 16 colours of 3 bytes. A save that broke off may have
        // left old or new values there, so they are not checked; everything around them must be
        // untouched.
        if (i < 16 || i >= 64) {
            ASSERT_EQ(files.image()[i], original[i]) << "byte " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FailedSaveTest,
    ::testing::Values(
        FailedSaveCase{"seek", FailingCall::seek, EIO, "Input/output error"},
        FailedSaveCase{"write", FailingCall::write, ENOSPC, "No space left on device"},
        FailedSaveCase{"short_write", FailingCall::short_write, ENOSPC, "No space left on device"},
        FailedSaveCase{"short_write_without_an_error", FailingCall::short_write_without_error, 0,
                       "only part of the colour map was written"},
        FailedSaveCase{"flush_to_disk", FailingCall::commit, EIO, "Input/output error"},
        FailedSaveCase{"close", FailingCall::close, EIO, "Input/output error"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
