// Scrolling: the keys and the wheel move the view over pictures taller,
// wider and smaller than the screen, the screen then shows the picture from
// the view's row and column, the title says which part, the view stops at
// every edge, and a save after a scroll writes what it writes without one.
#include <gtest/gtest.h>

#include <ostream>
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

// Every row and every byte column of its own colours, so that a view one
// row or one byte off shows.
int varied_colour(int x, int y) { return (x / 8 * 3 + y * 5 + x % 3) % 16; }

struct PictureSize {
    int width;
    int height;
};

constexpr PictureSize taller{640, 480};
constexpr PictureSize wider{1004, 300};
constexpr PictureSize larger{1024, 768};
constexpr PictureSize smaller{320, 200};

bool under_the_grid(int x, int y) { return x >= 61 * 8 && x < 79 * 8 && y >= 1 * 14 && y < 9 * 14; }

// The screen as the picture drawn from (column, row): pixel (x, y) shows the
// picture's pixel (column + x, row + y), and colour 0 past its edges; under
// the grid too once it is hidden.
::testing::AssertionResult shows_view(const Snapshot& frame, PictureSize size, int column, int row,
                                      bool grid_hidden = false) {
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (!grid_hidden && under_the_grid(x, y)) continue;
            const int px = column + x, py = row + y;
            const int expected = px < size.width && py < size.height ? varied_colour(px, py) : 0;
            if (frame.colour(x, y) != expected) {
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is colour "
                                                     << int{frame.colour(x, y)} << ", not " << expected
                                                     << " of the picture at " << column << "," << row;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

struct Step {
    InputEvent event;
    int column;   // the view after it
    int row;
};

struct ViewCase {
    const char* name;
    PictureSize size;
    std::vector<Step> steps;
    std::string last_title_end;   // what the title ends with after the last step
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }

InputEvent wheel(int notches, bool sideways = false) {
    return InputEvent::wheel_at(100, 200, static_cast<std::int16_t>(notches), sideways);
}

class ScrollingTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ScrollingTest, ShowsThePictureFromTheViewAfterEachStep) {
    const ViewCase& c = GetParam();
    MemoryFiles files("pic.pcx", testing::pcx_picture(c.size.width, c.size.height, varied_colour));
    std::vector<InputEvent> events;
    for (const Step& step : c.steps) events.push_back(step.event);
    ViewingFrontEnd front_end(events);
    const testing::FinishedRun run = ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    ASSERT_EQ(run.exit_code, 0) << run.standard_error;
    ASSERT_EQ(front_end.snapshots.size(), c.steps.size() + 1);

    EXPECT_TRUE(shows_view(front_end.snapshots[0], c.size, 0, 0)) << "at the start";
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        EXPECT_TRUE(shows_view(front_end.snapshots[i + 1], c.size, c.steps[i].column, c.steps[i].row))
            << "after step " << i;
    }
    const std::string& title = front_end.titles.back();
    EXPECT_TRUE(title.ends_with(c.last_title_end)) << title;
}

INSTANTIATE_TEST_SUITE_P(
    Views, ScrollingTest,
    ::testing::Values(
        // 480 rows: the last view starts at row 130.
        ViewCase{"taller_by_pages", taller,
                 {{keys::page_down, 0, 130}, {keys::page_down, 0, 130}, {keys::page_up, 0, 0},
                  {keys::page_up, 0, 0}, {keys::end, 0, 130}},
                 "640x350 at 0,130 of 640x480"},
        ViewCase{"taller_by_text_rows", taller,
                 {{keys::ctrl_down, 0, 14}, {keys::ctrl_down, 0, 28}, {keys::ctrl_up, 0, 14},
                  {keys::ctrl_up, 0, 0}, {keys::ctrl_up, 0, 0}, {keys::ctrl_right, 0, 0}},
                 "640x350 at 0,0 of 640x480"},
        ViewCase{"taller_by_the_wheel", taller,
                 {{wheel(-1), 0, 42}, {wheel(-2), 0, 126}, {wheel(-1), 0, 130}, {wheel(1), 0, 88},
                  {wheel(5), 0, 0}, {wheel(-1, true), 0, 0}},
                 "640x350 at 0,0 of 640x480"},
        ViewCase{"taller_home_and_end", taller,
                 {{keys::end, 0, 130}, {keys::home, 0, 0}, {keys::ctrl_down, 0, 14}, {keys::ctrl_home, 0, 0}},
                 "640x350 at 0,0 of 640x480"},
        // 1004 columns: the first view from a whole byte that shows column
        // 1003 starts at column 368 (364 would, but is no whole byte).
        ViewCase{"wider_by_bytes", wider,
                 {{keys::ctrl_right, 80, 0}, {keys::ctrl_right, 160, 0}, {keys::ctrl_right, 240, 0},
                  {keys::ctrl_right, 320, 0}, {keys::ctrl_right, 368, 0}, {keys::ctrl_right, 368, 0},
                  {keys::ctrl_left, 288, 0}, {keys::page_down, 288, 0}, {keys::end, 288, 0}},
                 "640x300 at 288,0 of 1004x300"},
        ViewCase{"wider_at_the_right_edge", wider,
                 {{keys::ctrl_right, 80, 0}, {wheel(-20, true), 368, 0}},
                 "636x300 at 368,0 of 1004x300"},
        ViewCase{"wider_by_the_wheel_with_shift", wider,
                 {{wheel(-1, true), 24, 0}, {wheel(-20, true), 368, 0}, {wheel(1, true), 344, 0},
                  {wheel(-1), 344, 0}, {keys::ctrl_home, 0, 0}, {wheel(1, true), 0, 0}},
                 "640x300 at 0,0 of 1004x300"},
        // 1024x768: the last view is at 384,418.
        ViewCase{"larger_to_every_edge", larger,
                 {{keys::page_down, 0, 350}, {keys::page_down, 0, 418}, {keys::ctrl_right, 80, 418},
                  {keys::ctrl_right, 160, 418}, {keys::ctrl_right, 240, 418}, {keys::ctrl_right, 320, 418},
                  {keys::ctrl_right, 384, 418}, {keys::home, 384, 0}, {keys::end, 384, 418}},
                 "640x350 at 384,418 of 1024x768"},
        ViewCase{"larger_back_to_the_first_view", larger,
                 {{keys::end, 0, 418}, {keys::ctrl_right, 80, 418}, {keys::page_up, 80, 68},
                  {keys::ctrl_home, 0, 0}},
                 "640x350 at 0,0 of 1024x768"},
        ViewCase{"smaller_never_moves", smaller,
                 {{keys::page_down, 0, 0}, {keys::end, 0, 0}, {keys::ctrl_down, 0, 0}, {keys::ctrl_right, 0, 0},
                  {wheel(-3), 0, 0}, {wheel(-3, true), 0, 0}},
                 "a 00h #000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// The save writes the colour map, bytes 16 to 63, and nothing else: after a
// scroll it writes what it writes without one.
TEST(Scrolling, LeavesTheSaveAsItIs) {
    const Bytes picture = testing::pcx_picture(larger.width, larger.height, varied_colour);
    MemoryFiles scrolled("pic.pcx", picture);
    ViewingFrontEnd scrolling({keys::end, keys::ctrl_right, keys::space, keys::page_up, keys::enter});
    ASSERT_EQ(ProgramHarness(scrolled, {"pic.pcx"}).front_end(scrolling).run().exit_code, 0);
    MemoryFiles unscrolled("pic.pcx", picture);
    ViewingFrontEnd still({keys::space, keys::enter});
    ASSERT_EQ(ProgramHarness(unscrolled, {"pic.pcx"}).front_end(still).run().exit_code, 0);

    EXPECT_EQ(scrolled.image(), unscrolled.image());
    ASSERT_EQ(scrolled.image().size(), picture.size());
    for (std::size_t i = 0; i < picture.size(); ++i) {
        if (i >= 16 && i < 64) continue;
        ASSERT_EQ(scrolled.image()[i], picture[i]) << "byte " << i;
    }
    EXPECT_NE(Bytes(scrolled.image().begin() + 16, scrolled.image().begin() + 64),
              Bytes(picture.begin() + 16, picture.begin() + 64));
}

// A picture whose data need more than one read of the buffer is read again
// from its start for each view, however often the view changes.
TEST(Scrolling, ReadsTheDataAgainForEveryView) {
    MemoryFiles files("pic.pcx", testing::pcx_picture(larger.width, larger.height, varied_colour));
    ViewingFrontEnd front_end({keys::end, keys::home, keys::end, keys::ctrl_home, keys::ctrl_right});
    ASSERT_EQ(ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run().exit_code, 0);
    EXPECT_TRUE(shows_view(front_end.snapshots[3], larger, 0, 418));
    EXPECT_TRUE(shows_view(front_end.snapshots[5], larger, 80, 0));
}

// A view further down than where the last drawing stopped goes on from
// there, however many reads of the buffer the rows between take; any other
// reads the data again from their start.
TEST(Scrolling, GoesOnDownWithoutReadingAgain) {
    constexpr PictureSize four_screens{640, 1400};
    const Bytes picture = testing::pcx_picture(four_screens.width, four_screens.height, varied_colour);
    ASSERT_GT(picture.size(), 4u * 61440u);
    MemoryFiles down("pic.pcx", picture);
    ViewingFrontEnd paging_down({keys::page_down, keys::page_down, keys::page_down});
    ASSERT_EQ(ProgramHarness(down, {"pic.pcx"}).front_end(paging_down).run().exit_code, 0);
    EXPECT_TRUE(shows_view(paging_down.snapshots[1], four_screens, 0, 350));
    EXPECT_TRUE(shows_view(paging_down.snapshots[2], four_screens, 0, 700));
    EXPECT_TRUE(shows_view(paging_down.snapshots[3], four_screens, 0, 1050));
    EXPECT_EQ(down.seeks(), 0);

    MemoryFiles back("pic.pcx", picture);
    // Row 14 is above row 350, where the drawing after PgUp stopped.
    ViewingFrontEnd paging_back({keys::page_down, keys::page_up, keys::ctrl_down});
    ASSERT_EQ(ProgramHarness(back, {"pic.pcx"}).front_end(paging_back).run().exit_code, 0);
    EXPECT_TRUE(shows_view(paging_back.snapshots[2], four_screens, 0, 0));
    EXPECT_TRUE(shows_view(paging_back.snapshots[3], four_screens, 0, 14));
    EXPECT_EQ(back.seeks(), 2);
}

// A save moves the file's position to the colour map: the next view down
// reads its data again rather than going on from there.
TEST(Scrolling, GoesOnDownAfterASaveFromTheRightBytes) {
    constexpr PictureSize four_screens{640, 1400};
    MemoryFiles files("pic.pcx", testing::pcx_picture(four_screens.width, four_screens.height, varied_colour));
    ViewingFrontEnd front_end({keys::page_down, keys::space, KeyCode{0x13, 0x1F}, keys::page_down, keys::page_down});
    ASSERT_EQ(ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run().exit_code, 0);
    EXPECT_TRUE(shows_view(front_end.snapshots[4], four_screens, 0, 700));
    EXPECT_TRUE(shows_view(front_end.snapshots[5], four_screens, 0, 1050));
}

// With the grid hidden the whole screen is the view, and a click picks the
// register of the picture's pixel there.
TEST(Scrolling, WithTheGridHiddenAndAClickOnTheView) {
    MemoryFiles files("pic.pcx", testing::pcx_picture(larger.width, larger.height, varied_colour));
    ViewingFrontEnd front_end({key_for_character('g'), keys::end, keys::ctrl_right, InputEvent::click_at(501, 20),
                               key_for_character('G')});
    const testing::FinishedRun run = ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    ASSERT_EQ(run.exit_code, 0) << run.standard_error;
    EXPECT_TRUE(shows_view(front_end.snapshots[1], larger, 0, 0, true));
    EXPECT_TRUE(shows_view(front_end.snapshots[3], larger, 80, 418, true));
    EXPECT_EQ(run.program->editor.grid_cursor.column, varied_colour(80 + 501, 418 + 20));
    EXPECT_TRUE(front_end.titles[3].ends_with(" - grid hidden - 640x350 at 80,418 of 1024x768")) << front_end.titles[3];
    EXPECT_TRUE(shows_view(front_end.snapshots[5], larger, 80, 418));
}

}  // namespace
}  // namespace quillmar
