// What the editor works on: the palette being edited, one value a register,
// the cursor over the grid of its bits, the palette the file holds, and the
// flips that can be taken back.
// load_palette fills the table; from then on only the editor changes any.
#pragma once

#include <array>
#include <cstddef>

#include "editor/grid_cursor.h"
#include "picture/palette_value.h"
#include "picture/picture_view.h"

namespace quillmar {

// One edit of a register: a flipped bit, or a value typed or pasted; the
// cursor where it was made, and the register's value before and after.
struct PaletteEdit {
    GridCursor cursor;
    PaletteValue before = 0;
    PaletteValue after = 0;
};

// The edits since the palette was opened or last saved: the first `done` of
// the `recorded` can be undone, the rest redone. When it is full the oldest
// edit is forgotten. A save that changed nothing (the palette was the file's
// already) keeps what can be redone; no undo goes back past any save.
struct FlipHistory {
    static constexpr std::size_t capacity = 4096;
    std::array<PaletteEdit, capacity> flips{};
    std::size_t recorded = 0;
    std::size_t done = 0;
};

// A word the title shows after a key, until the next one.
using TitleNote = std::array<char, 64>;

struct EditorState {
    PaletteTable palette_table{};
    GridCursor grid_cursor;
    // What the file holds: the palette it was opened with, or last saved.
    PaletteTable file_palette{};
    // Tab: the file's palette shown, on the screen and in the grid, in
    // place of the edited one.
    bool comparing = false;
    FlipHistory flip_history;
    // The file holds no palette and the default one is shown, until a save
    // writes it.
    bool no_palette_in_file = false;
    // The picture's corners, and the part of it the screen shows.
    PictureBounds picture_bounds;
    PictureView view;
    // The file rows the picture's stream stands past since its last
    // drawing, or -1 when that is not known.
    std::int64_t rows_taken = -1;

    // G: the grid is not drawn, and the picture is seen under it.
    bool grid_hidden = false;
    // H: only the cursor's register's pixels are seen, white on black,
    // until H again or an edit; the grid still shows the palette's values.
    bool showing_register = false;
    // The first of two hex digits typed for the cursor's register, or -1.
    int typed_digit = -1;
    TitleNote note{};

    // The palette the grid shows.
    const PaletteTable& shown_palette() const { return comparing ? file_palette : palette_table; }
    // The palette the registers are programmed with.
    PaletteTable screen_palette() const {
        if (!showing_register) return shown_palette();
        PaletteTable only{};
        only[grid_cursor.column & 0x0F] = 0x3F;
        return only;
    }
};

}  // namespace quillmar
