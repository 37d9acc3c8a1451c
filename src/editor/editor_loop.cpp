#include "editor/editor_loop.h"

#include "editor/palette_grid.h"
#include "picture/palette.h"

namespace quillmar {

namespace {

constexpr std::uint8_t esc_character = 0x1B;
constexpr std::uint8_t enter_character = 0x0D;
constexpr std::uint8_t space_character = 0x20;
constexpr std::uint8_t up_scan = 0x48;
constexpr std::uint8_t down_scan = 0x50;
constexpr std::uint8_t left_scan = 0x4B;
constexpr std::uint8_t right_scan = 0x4D;

void move_cursor(GridCursor& cursor, std::uint8_t scan) {
    switch (scan) {
    case up_scan: cursor.row = cursor.row == 0 ? grid_bit_rows - 1 : cursor.row - 1; break;
    case down_scan: cursor.row = cursor.row == grid_bit_rows - 1 ? 0 : cursor.row + 1; break;
    case left_scan: cursor.column = cursor.column == 0 ? grid_registers - 1 : cursor.column - 1; break;
    case right_scan: cursor.column = cursor.column == grid_registers - 1 ? 0 : cursor.column + 1; break;
    default: break;
    }
}

void close_picture_file(PictureFile& file, Fault& fault) {
    const Fault closed = file.dos.close_file(file.file_handle);
    file.file_handle = -1;
    if (!fault) fault = closed;
}

}  // namespace

Fault run_editor(EditorState& editor, ReadBuffer& read_buffer, PictureFile& file, VideoAdapter& video) {
    for (;;) {
        draw_grid(editor, video);
        const KeyCode key = file.dos.wait_key();
        if (key.character == esc_character) {
            Fault ignored;
            close_picture_file(file, ignored);
            return {};
        }
        if (key.character == enter_character) {
            Fault fault = write_back_palette(editor.palette_table, read_buffer, file);
            close_picture_file(file, fault);
            return fault;
        }
        if (key.character == space_character) {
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
