#include "editor/palette_grid.h"

namespace quillmar {

namespace {

constexpr std::uint8_t label_row = 1;
constexpr std::uint8_t label_column = 61;
constexpr std::uint16_t label_length = 18;
constexpr std::uint8_t title_colour = 6;
constexpr std::uint8_t letter_colour = 15;
constexpr std::uint8_t cell_attribute = 0x07;
// Bit 7 makes the BIOS combine the digit by exclusive-or with colour 15.
constexpr std::uint8_t cursor_attribute = 0xFF;

constexpr std::uint8_t title[] = "Palette-Registers:";
// The line feeds move down from row 1 and the backspaces undo the step right
// that each letter takes, so the bit letters stand in one column.
constexpr std::uint8_t register_letters[] = "\n abcdefghijklmnop";
constexpr std::uint8_t bit_letters[] = "\n\nr\n\bg\n\bb\n\bR\n\bG\n\bB";

static_assert(sizeof title - 1 == label_length && sizeof register_letters - 1 == label_length &&
              sizeof bit_letters - 1 == label_length);

}  // namespace

void write_labels(VideoAdapter& video) {
    // Replaces the right-edge mask the picture was drawn with; text needs all bits.
    video.set_bit_mask(0xFF);
    video.write_label(label_row, label_column, title_colour, title, label_length);
    video.write_label(label_row, label_column, letter_colour, register_letters, label_length);
    video.write_label(label_row, label_column, letter_colour, bit_letters, label_length);
}

void draw_grid(EditorState& editor, VideoAdapter& video) {
    const GridCursor cursor = editor.grid_cursor;
    const PaletteTable& palette = editor.shown_palette();
    MarkedCell& marked = editor.marked_cell;
    video.set_cursor(grid_top_row, grid_left_column);
    for (int column = 0; column < grid_registers; ++column) {
        const PaletteValue value = palette[static_cast<std::size_t>(column)];
        for (int row = 0; row < grid_bit_rows; ++row) {
            const bool set = (value & bit_of_grid_row(row)) != 0;
            const std::uint8_t digit = set ? '1' : '0';
            if (column != cursor.column || row != cursor.row) {
                video.write_cell(digit, cell_attribute);
            } else {
                const bool unchanged = marked.drawn && marked.at.column == cursor.column &&
                                       marked.at.row == cursor.row && marked.digit == set;
                if (!unchanged) {
                    if (marked.drawn) video.write_cell(digit, cell_attribute);
                    video.write_cell(digit, cursor_attribute);
                }
                marked = {true, cursor, set};
            }
            const CursorPosition at = video.get_cursor();
            if (row + 1 < grid_bit_rows) {
                video.set_cursor(static_cast<std::uint8_t>(at.row + 1), at.column);
            } else {
                video.set_cursor(grid_top_row, static_cast<std::uint8_t>(at.column + 1));
            }
        }
    }
}

}  // namespace quillmar
