// What the program tells its surroundings of what it is doing, through DOS,
// for the window's title: whether the palette was edited, whether the file's
// palette is shown for comparing, the register under the cursor, and how
// much of the picture the screen shows.
#pragma once

#include <array>
#include <cstdint>

namespace quillmar {

struct ProgramStatus {
    bool edited = false;                 // the palette differs from the file's
    bool comparing = false;              // Tab: the file's palette is shown
    bool no_palette_in_file = false;     // the default palette is shown for a file with none
    bool cursor_on_register = false;     // the editor's cursor is on the grid
    std::uint8_t register_index = 0;     // 0 to 15, letters a to p
    std::uint8_t register_value = 0;     // the value shown for it, 00h to 3Fh
    // The picture's size, and the part of it on the 640x350 screen.
    std::int32_t picture_width = 0;
    std::int32_t picture_height = 0;
    std::int32_t shown_width = 0;
    std::int32_t shown_height = 0;
    // The picture's column and row at the screen's top left.
    std::int32_t view_column = 0;
    std::int32_t view_row = 0;

    bool grid_hidden = false;            // G: the picture is seen under the grid
    bool showing_register = false;       // H: only the cursor's register's pixels are seen
    std::int8_t typed_digit = -1;        // the first of two hex digits typed, or -1
    std::array<char, 64> note{};         // a word about the last key, or empty

    bool partly_shown() const { return shown_width != picture_width || shown_height != picture_height; }
    friend bool operator==(const ProgramStatus&, const ProgramStatus&) = default;
};

}  // namespace quillmar
