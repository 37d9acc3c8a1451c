// What the editor works on: the palette being edited, one value a register,
// and the cursor over the grid of its bits. load_palette fills the table;
// from then on only the editor changes either.
#pragma once

#include "editor/grid_cursor.h"
#include "picture/palette_value.h"

namespace quillmar {

struct EditorState {
    PaletteTable palette_table{};
    GridCursor grid_cursor;
};

}  // namespace quillmar
