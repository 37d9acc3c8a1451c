#include "editor/editor_loop.h"

#include "editor/palette_grid.h"
#include "picture/palette.h"

namespace quillmar {

namespace {

void move_cursor(GridCursor& cursor, std::uint8_t scan) {
    switch (scan) {
    case keys::up.scan: cursor.row = cursor.row == 0 ? grid_bit_rows - 1 : cursor.row - 1; break;
    case keys::down.scan: cursor.row = cursor.row == grid_bit_rows - 1 ? 0 : cursor.row + 1; break;
    case keys::left.scan: cursor.column = cursor.column == 0 ? grid_registers - 1 : cursor.column - 1; break;
    case keys::right.scan: cursor.column = cursor.column == grid_registers - 1 ? 0 : cursor.column + 1; break;
    default: break;
    }
}

}  // namespace

EditorEnd run_editor(EditorState& editor, ReadBuffer& read_buffer, PictureFile& file, VideoAdapter& video) {
    for (;;) {
        draw_grid(editor, video);
        const KeyCode key = file.dos.wait_key();
        if (key.character == keys::esc.character) return {};
        if (key.character == keys::enter.character) {
            return {true, write_back_palette(editor.palette_table, read_buffer, file)};
        }
        if (key.character == keys::space.character) {
            const GridCursor& cursor = editor.grid_cursor;
            editor.palette_table[cursor.column] ^= bit_of_grid_row(cursor.row);
        } else if (key.character != 0) {
            continue;
        } else {
            move_cursor(editor.grid_cursor, key.scan);
        }
        // Register 15 first and register 0 last, the order the program has
        // always programmed them in, so that the port writes stay as they were.
        for (int index = 15; index >= 0; --index) {
            const auto i = static_cast<std::uint8_t>(index);
            video.set_palette_register(i, editor.palette_table[i]);
        }
    }
}

}  // namespace quillmar
