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

// The flips since the palette was opened or last saved: the first `done` of
// the `recorded` can be undone, the rest redone. When it is full the oldest
// flip is forgotten. A save that changed nothing (the palette was the file's
// already) keeps what can be redone; no undo goes back past any save.
struct FlipHistory {
    static constexpr std::size_t capacity = 4096;
    std::array<GridCursor, capacity> flips{};
    std::size_t recorded = 0;
    std::size_t done = 0;
};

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

    const PaletteTable& shown_palette() const { return comparing ? file_palette : palette_table; }
};

}  // namespace quillmar
