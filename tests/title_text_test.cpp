// The window's title as the host makes it from the file's name, how it was
// opened and what the program says it is doing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "front_ends/window_title.h"

namespace quillmar {
namespace {

// Each row of the table pairs a file name, an access state and a program status with the exact
// title window_title must build from them. Two helpers fill in the statuses, one for the cursor on
// a register and one, built on the first, for a picture only partly shown. A single parameterized
// test compares the strings whole, so a changed space or separator fails it.
struct TitleCase {
    const char* name;
    const char* file;
    WriteAccess access;
    ProgramStatus status;
    std::string title;
};

// GoogleTest prints a failing row through this; without it the row would come out as raw bytes.
std::ostream& operator<<(std::ostream& out, const TitleCase& c) { return out << c.name; }

// The title turns the index into a letter, 0 into a and 15 into p, and the value into a colour:
// 0x14 has the strong red bit and the weak green bit set, hence #AA5500.
ProgramStatus on_register(std::uint8_t index, std::uint8_t value, bool edited = false) {
    ProgramStatus status;
    status.edited = edited;
    status.cursor_on_register = true;
    status.register_index = index;
    status.register_value = value;
    return status;
}

// The register is fixed, so these titles differ only in the view part. The view position comes
// last here, though the title prints it before the full size: 640, 480, 640, 350, 0, 130 reads
// 640x350 at 0,130 of 640x480, and 130 is 480 - 350, the last row the view can start at.
ProgramStatus partly_shown(std::int32_t width, std::int32_t height, std::int32_t shown_width,
                           std::int32_t shown_height, std::int32_t view_column = 0, std::int32_t view_row = 0) {
    ProgramStatus status = on_register(2, 0x14);
    status.view_column = view_column;
    status.view_row = view_row;
    status.picture_width = width;
    status.picture_height = height;
    status.shown_width = shown_width;
    status.shown_height = shown_height;
    return status;
}

class TitleTextTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleTextTest, TellsTheFileAndTheRegister) {
    const TitleCase& c = GetParam();
    EXPECT_EQ(window_title(c.file, c.access, c.status), c.title);
}

// Row names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. The last row expects control bytes spelled out as a backslash, x and two hex
// digits.
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleTextTest,
    ::testing::Values(
        TitleCase{"before_the_editor", "pic.pcx", WriteAccess::granted, {}, "QUILLMAR - pic.pcx"},
        TitleCase{"register_a_black", "pic.pcx", WriteAccess::granted, on_register(0, 0x00),
                  "QUILLMAR - pic.pcx - a 00h #000000"},
        TitleCase{"brown_under_c", "pic.pcx", WriteAccess::granted, on_register(2, 0x14),
                  "QUILLMAR - pic.pcx - c 14h #AA5500"},
        TitleCase{"white_under_p", "pic.pcx", WriteAccess::granted, on_register(15, 0x3F),
                  "QUILLMAR - pic.pcx - p 3Fh #FFFFFF"},
        TitleCase{"edited", "pic.pcx", WriteAccess::granted, on_register(1, 0x21, true),
                  "QUILLMAR - *pic.pcx - b 21h #5500AA"},
        TitleCase{"read_only_and_edited", "pic.pcx", WriteAccess::read_only, on_register(0, 0x00, true),
                  "QUILLMAR - *pic.pcx (read-only) - a 00h #000000"},
        TitleCase{"in_use", "pic.pcx", WriteAccess::in_use, on_register(0, 0x00), "QUILLMAR - pic.pcx (in use) - a 00h #000000"},
        TitleCase{"taller_than_the_screen", "pic.pcx", WriteAccess::granted, partly_shown(640, 480, 640, 350),
                  "QUILLMAR - pic.pcx - c 14h #AA5500 - 640x350 at 0,0 of 640x480"},
        TitleCase{"scrolled_to_the_last_rows", "pic.pcx", WriteAccess::granted,
                  partly_shown(640, 480, 640, 350, 0, 130),
                  "QUILLMAR - pic.pcx - c 14h #AA5500 - 640x350 at 0,130 of 640x480"},
        TitleCase{"scrolled_right_and_down", "pic.pcx", WriteAccess::granted,
                  partly_shown(1024, 768, 640, 350, 384, 418),
                  "QUILLMAR - pic.pcx - c 14h #AA5500 - 640x350 at 384,418 of 1024x768"},
        TitleCase{"left_of_the_screen", "pic.pcx", WriteAccess::granted, partly_shown(320, 200, 160, 200),
                  "QUILLMAR - pic.pcx - c 14h #AA5500 - 160x200 at 0,0 of 320x200"},
        TitleCase{"a_name_with_controls", "a\x1b]0;x\x07.pcx", WriteAccess::granted, on_register(0, 0x00, true),
                  "QUILLMAR - *a\\x1b]0;x\\x07.pcx - a 00h #000000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
