// What the program tells its surroundings of what it is doing, through DOS,
// for the window's title: whether the palette was edited, whether the file's
// palette is shown for comparing, the register under the cursor, and how
// much of the picture the screen shows.
#pragma once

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

    bool partly_shown() const { return shown_width != picture_width || shown_height != picture_height; }
    friend bool operator==(const ProgramStatus&, const ProgramStatus&) = default;
};

}  // namespace quillmar
