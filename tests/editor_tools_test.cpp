// The editor's tools beside the grid's bits: G hides the grid, H shows where
// the cursor's register is used, two hex digits set a register, a click on
// the picture picks the register of its pixel; each edit undone and redone.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/memory_files.h"
#include "pcx_builder.h"
#include "program_harness.h"
#include "viewing_front_end.h"

namespace quillmar {
namespace {

using testing::Bytes;
using testing::ProgramHarness;
using testing::Snapshot;
using testing::ViewingFrontEnd;

// Bands 40 pixels wide of all 16 colours, one colour on every 50 rows.
int band_colour(int x, int y) { return (x / 40 + y / 50) % 16; }

Bytes band_picture() { return testing::pcx_picture(640, 350, band_colour); }

using Palette = std::array<std::uint8_t, 16>;
constexpr Palette ega_palette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

const KeyCode ctrl_z{0x1A, 0x2C};
const KeyCode ctrl_y{0x19, 0x15};

InputEvent typed(char character) { return key_for_character(character); }

struct ToolRun {
    MemoryFiles files{"pic.pcx", band_picture()};
    ViewingFrontEnd front_end;
    testing::FinishedRun run;

    std::size_t events = 0;

    explicit ToolRun(std::vector<InputEvent> input) : front_end(input), events(input.size()) {
        run = ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    }
    // At the wait after the last event, before the Esc that ends the run.
    const Snapshot& last() const { return front_end.snapshots.at(events); }
    const std::string& last_title() const { return front_end.titles.at(events); }
};

bool in_grid_corner(int x, int y) { return x >= 61 * 8 && x < 78 * 8 && y >= 1 * 14 && y < 9 * 14; }

// The colours of the grid's text, columns 61 to 77 of rows 1 to 8.
std::set<int> corner_colours(const Snapshot& frame) {
    std::set<int> colours;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (in_grid_corner(x, y)) colours.insert(frame.colour(x, y));
        }
    }
    return colours;
}

TEST(HiddenGrid, ShowsThePictureUnderItUntilGAgain) {
    ToolRun tools({typed('g'), typed('G')});
    ASSERT_EQ(tools.run.exit_code, 0) << tools.run.standard_error;
    const Snapshot& hidden = tools.front_end.snapshots.at(1);
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(hidden.colour(x, y), band_colour(x, y)) << "pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(hidden.palette, ega_palette);
    EXPECT_TRUE(tools.front_end.titles.at(1).ends_with(" - a 00h #000000 - grid hidden")) << tools.front_end.titles.at(1);
    // Shown again, the screen is as it was.
    EXPECT_EQ(tools.front_end.snapshots.at(2).colours, tools.front_end.snapshots.at(0).colours);
    EXPECT_EQ(tools.front_end.titles.at(2), tools.front_end.titles.at(0));
    EXPECT_EQ(tools.files.writes(), 0);
}

// While hidden, a click where the grid was is a click on the picture.
TEST(HiddenGrid, AClickWhereItWasPicksFromThePicture) {
    ToolRun tools({typed('g'), InputEvent::click_at(62 * 8 + 3, 3 * 14 + 5)});
    // Band colour of (499, 47): 12 + 0.
    EXPECT_EQ(tools.run.program->editor.grid_cursor.column, 12);
    EXPECT_EQ(tools.last().palette, ega_palette);
    EXPECT_EQ(tools.files.image(), band_picture());
}

struct ShowingCase {
    const char* name;
    std::vector<InputEvent> input;
    Palette registers;        // at the last wait
    std::set<int> corner;     // the colours in the grid's corner then
    std::string title_end;
};

void PrintTo(const ShowingCase& c, std::ostream* out) { *out << c.name; }

class ShowingRegisterTest : public ::testing::TestWithParam<ShowingCase> {};

TEST_P(ShowingRegisterTest, ShowsOnlyItsPixelsInWhite) {
    const ShowingCase& c = GetParam();
    ToolRun tools(c.input);
    ASSERT_EQ(tools.run.exit_code, 0) << tools.run.standard_error;
    EXPECT_EQ(tools.last().palette, c.registers);
    EXPECT_EQ(corner_colours(tools.last()), c.corner);
    EXPECT_TRUE(tools.last_title().ends_with(c.title_end)) << tools.last_title();
}

Palette only(int index) {
    Palette palette{};
    palette[static_cast<std::size_t>(index)] = 0x3F;
    return palette;
}

Palette with(int index, std::uint8_t value, Palette palette = ega_palette) {
    palette[static_cast<std::size_t>(index)] = value;
    return palette;
}

INSTANTIATE_TEST_SUITE_P(
    Registers, ShowingRegisterTest,
    ::testing::Values(
        // The grid's text in register c, white, on colour 0, black; the
        // cursor's cell filled in c, its digit in a.
        ShowingCase{"register_c", {keys::right, keys::right, typed('h')}, only(2), {0, 2},
                    " - c 02h #00AA00 - only c's pixels shown, in white"},
        // Colour 0 itself white: the text in register b's black on it.
        ShowingCase{"register_a", {typed('H')}, only(0), {0, 1}, " - a 00h #000000 - only a's pixels shown, in white"},
        ShowingCase{"follows_the_cursor", {typed('h'), keys::left}, only(15), {0, 15},
                    " - p 3Fh #FFFFFF - only p's pixels shown, in white"},
        ShowingCase{"a_click_on_the_picture_picks_what_is_shown", {typed('h'), InputEvent::click_at(100, 10)},
                    only(2), {0, 2}, " - c 02h #00AA00 - only c's pixels shown, in white"},
        ShowingCase{"until_h_again", {typed('h'), typed('h')}, ega_palette, {0, 6, 7, 15}, " - a 00h #000000"},
        // a's r flipped: 20h. The cursor's cell then in white, the farthest
        // from a's dark red, its digit in b's blue, the farthest from white.
        ShowingCase{"until_an_edit", {typed('h'), keys::space}, with(0, 0x20), {0, 1, 6, 7, 15},
                    " - *pic.pcx - a 20h #550000"},
        ShowingCase{"until_an_undo", {keys::space, typed('h'), ctrl_z}, ega_palette, {0, 6, 7, 15}, " - a 00h #000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShowingRegister, WritesNothingAndLeavesTheHistory) {
    ToolRun tools({keys::space, typed('h'), typed('h'), ctrl_z, typed('h'), keys::enter});
    EXPECT_EQ(tools.files.image(), band_picture()) << "the undo took back the flip, and Enter saved that";
}

// Keys typed into a run, and the registers and the title's end at its last
// wait.
struct ToolKeysCase {
    const char* name;
    std::vector<InputEvent> input;
    Palette registers;
    std::string title_end;
};

void PrintTo(const ToolKeysCase& c, std::ostream* out) { *out << c.name; }

class ToolKeysTest : public ::testing::TestWithParam<ToolKeysCase> {};

TEST_P(ToolKeysTest, EndWithTheseRegistersAndTitle) {
    const ToolKeysCase& c = GetParam();
    ToolRun tools(c.input);
    ASSERT_EQ(tools.run.exit_code, 0) << tools.run.standard_error;
    EXPECT_EQ(tools.last().palette, c.registers);
    EXPECT_TRUE(tools.last_title().ends_with(c.title_end)) << tools.last_title();
}

INSTANTIATE_TEST_SUITE_P(
    TypedValues, ToolKeysTest,
    ::testing::Values(
        ToolKeysCase{"first_digit_waits", {keys::right, typed('3')}, ega_palette, " - b 01h #0000AA - b := 3_"},
        ToolKeysCase{"two_digits", {keys::right, typed('3'), typed('c')}, with(1, 0x3C), " - *pic.pcx - b 3Ch #FF5555"},
        // 2Ah, bits rgbRGB 101010: red 55h, green AAh, blue 55h.
        ToolKeysCase{"capital_digits", {typed('2'), typed('A')}, with(0, 0x2A), " - *pic.pcx - a 2Ah #55AA55"},
        ToolKeysCase{"the_same_value_is_no_edit", {keys::left, typed('3'), typed('F')}, ega_palette, " - pic.pcx - p 3Fh #FFFFFF"},
        ToolKeysCase{"over_3f", {typed('4'), typed('0')}, ega_palette,
                  " - a 00h #000000 - 40h is no EGA colour (00h to 3Fh): nothing set"},
        ToolKeysCase{"esc_cancels", {typed('1'), keys::esc}, ega_palette, " - a 00h #000000 - typing of a value cancelled"},
        ToolKeysCase{"esc_cancels_and_the_next_key_works", {typed('1'), keys::esc, keys::space}, with(0, 0x20),
                  " - *pic.pcx - a 20h #550000"},
        ToolKeysCase{"another_key_drops_the_digit", {typed('1'), keys::right, typed('5')}, ega_palette,
                  " - b 01h #0000AA - b := 5_"},
        ToolKeysCase{"one_undo_step", {typed('3'), typed('F'), ctrl_z}, ega_palette, " - pic.pcx - a 00h #000000"},
        ToolKeysCase{"redone", {typed('3'), typed('F'), ctrl_z, ctrl_y}, with(0, 0x3F), " - *pic.pcx - a 3Fh #FFFFFF"},
        // Undo brings the cursor back to the register the value was typed for.
        ToolKeysCase{"undo_moves_the_cursor_back", {typed('1'), typed('1'), keys::right, keys::right, ctrl_z}, ega_palette,
                  " - pic.pcx - a 00h #000000"},
        // During a compare the second digit only ends it, as a flip does.
        ToolKeysCase{"during_a_compare", {keys::tab, typed('1'), typed('1')}, ega_palette, " - pic.pcx - a 00h #000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TypedValue, IsSavedAsAnyEdit) {
    ToolRun tools({keys::right, keys::right, typed('1'), typed('4'), keys::enter});
    const Bytes& image = tools.files.image();
    // Register c 14h: red AAh, green 55h, blue 00h.
    EXPECT_EQ(Bytes(image.begin() + 16 + 6, image.begin() + 16 + 9), (Bytes{0xAA, 0x55, 0x00}));
}

const KeyCode ctrl_c{0x03, 0x2E};
const KeyCode ctrl_v{0x16, 0x2F};

// A headless run has no system clipboard: what Ctrl+C copies is kept for
// the run, and Ctrl+V pastes it.
INSTANTIATE_TEST_SUITE_P(
    RunClipboard, ToolKeysTest,
    ::testing::Values(
        ToolKeysCase{"copy", {keys::right, keys::right, ctrl_c}, ega_palette, " - c 02h #00AA00 - #00AA00 copied"},
        ToolKeysCase{"copy_then_paste", {keys::right, keys::right, ctrl_c, keys::right, ctrl_v}, with(3, 0x02),
                     " - *pic.pcx - d 02h #00AA00"},
        ToolKeysCase{"paste_is_one_undo_step", {keys::left, ctrl_c, keys::right, ctrl_v, ctrl_z}, ega_palette,
                     " - pic.pcx - a 00h #000000"},
        ToolKeysCase{"paste_redone", {keys::left, ctrl_c, keys::right, ctrl_v, ctrl_z, ctrl_y}, with(0, 0x3F),
                     " - *pic.pcx - a 3Fh #FFFFFF"},
        ToolKeysCase{"paste_of_the_same_colour", {ctrl_c, ctrl_v}, ega_palette, " - pic.pcx - a 00h #000000"},
        ToolKeysCase{"nothing_copied_yet", {ctrl_v}, ega_palette, " - a 00h #000000 - nothing to paste"},
        ToolKeysCase{"paste_during_a_compare", {keys::left, ctrl_c, keys::right, keys::tab, ctrl_v}, ega_palette,
                     " - pic.pcx - a 00h #000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// A clipboard the test fills, as another program would.
class FilledClipboard final : public ViewingFrontEnd {
public:
    FilledClipboard(std::vector<InputEvent> input, std::string text) : ViewingFrontEnd(std::move(input)), text_(std::move(text)) {}
    bool paste_text(char* text, std::size_t capacity) override {
        std::snprintf(text, capacity, "%s", text_.c_str());
        return true;
    }

private:
    std::string text_;
};

struct PastedCase {
    const char* name;
    std::string clipboard;
    Palette registers;
    std::string title_end;
};

void PrintTo(const PastedCase& c, std::ostream* out) { *out << c.name; }

class PastedTextTest : public ::testing::TestWithParam<PastedCase> {};

TEST_P(PastedTextTest, SetsTheCursorsRegisterOrSaysWhy) {
    const PastedCase& c = GetParam();
    MemoryFiles files("pic.pcx", band_picture());
    FilledClipboard front_end({keys::right, keys::right, ctrl_v}, c.clipboard);
    const testing::FinishedRun run = ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    ASSERT_EQ(run.exit_code, 0) << run.standard_error;
    EXPECT_EQ(front_end.snapshots.at(3).palette, c.registers);
    EXPECT_TRUE(front_end.titles.at(3).ends_with(c.title_end)) << front_end.titles.at(3);
}

INSTANTIATE_TEST_SUITE_P(
    Pasted, PastedTextTest,
    ::testing::Values(
        PastedCase{"a_number", "0x3F", with(2, 0x3F), " - *pic.pcx - c 3Fh #FFFFFF"},
        PastedCase{"an_ega_colour", "rgb(170, 85, 0)", with(2, 0x14), " - *pic.pcx - c 14h #AA5500"},
        PastedCase{"a_colour_off_the_ega", "#A05A0A", with(2, 0x14),
                   " - *pic.pcx - c 14h #AA5500 - taken to the nearest EGA colour, #AA5500"},
        PastedCase{"no_colour", "brown", ega_palette, " - c 02h #00AA00 - no colour to paste: brown"},
        // Another program's text reaches the title printable.
        PastedCase{"controls", "\x1b]0;x\x07", ega_palette, " - c 02h #00AA00 - no colour to paste: \\x1b]0;x\\x07"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
