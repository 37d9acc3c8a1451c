#include "editor/palette_grid.h"

#include "machine/rgb.h"

namespace quillmar {

namespace {

constexpr std::uint8_t label_row = 1;
constexpr std::uint8_t label_column = 61;
constexpr std::uint16_t label_length = 18;
constexpr std::uint8_t title_colour = 6;
constexpr std::uint8_t letter_colour = 15;
// Every cell but the cursor's: its digit in colour 7, the rest colour 0.
constexpr std::uint8_t cell_attribute = 0x07;
// The full block, the whole cell in the attribute's colour.
constexpr std::uint8_t full_block = 0xDB;
// Bit 7 makes the BIOS combine the glyph by exclusive-or with the colour.
constexpr std::uint8_t exclusive_or = 0x80;

constexpr std::uint8_t title[] = "Palette-Registers:";
// The line feeds move down from row 1 and the backspaces undo the step right
// that each letter takes, so the bit letters stand in one column.
constexpr std::uint8_t register_letters[] = "\n abcdefghijklmnop";
constexpr std::uint8_t bit_letters[] = "\n\nr\n\bg\n\bb\n\bR\n\bG\n\bB";

static_assert(sizeof title - 1 == label_length && sizeof register_letters - 1 == label_length &&
              sizeof bit_letters - 1 == label_length);

// How far apart two colours look, as a squared distance with each
// component weighted by how much it adds to brightness (30:59:11), so that
// a colour far from another also stands out in brightness: a digit is read
// by that.
int colour_distance(PaletteValue a, PaletteValue b) {
    const Rgb x = palette_rgb(a);
    const Rgb y = palette_rgb(b);
    const int red = x.red - y.red, green = x.green - y.green, blue = x.blue - y.blue;
    return 30 * red * red + 59 * green * green + 11 * blue * blue;
}

// The register of `palette` whose colour is farthest from `from`'s; the
// lowest of those equally far; `from` itself when all 16 look alike.
std::uint8_t farthest_from(const PaletteTable& palette, std::uint8_t from) {
    std::uint8_t farthest = from;
    int distance = 0;
    for (std::uint8_t i = 0; i < palette.size(); ++i) {
        const int d = colour_distance(palette[i], palette[from]);
        if (d > distance) {
            farthest = i;
            distance = d;
        }
    }
    return farthest;
}

// The cursor's cell: filled with the colour farthest from colour 0, the
// other cells' background, and its digit in the colour farthest from that
// fill, at least as far as colour 0 is (and so at least as far as colour 7,
// the other cells' digits, is from their background).
struct CursorColours {
    std::uint8_t paper;
    std::uint8_t ink;
};

CursorColours cursor_colours(const PaletteTable& palette) {
    const std::uint8_t paper = farthest_from(palette, 0);
    return {paper, farthest_from(palette, paper)};
}

// While only one register's pixels are seen, white on black, the text is
// drawn in that register on colour 0's black; if that register is colour 0
// itself, in register 1's black on its white.
std::uint8_t shown_register_ink(const EditorState& editor) {
    return editor.grid_cursor.column != 0 ? static_cast<std::uint8_t>(editor.grid_cursor.column & 0x0F) : 1;
}

void write_labels(const EditorState& editor, VideoAdapter& video) {
    const bool one_register = editor.showing_register;
    const std::uint8_t ink = shown_register_ink(editor);
    // Replaces the right-edge mask the picture was drawn with; text needs all bits.
    video.set_bit_mask(0xFF);
    video.write_label(label_row, label_column, one_register ? ink : title_colour, title, label_length);
    video.write_label(label_row, label_column, one_register ? ink : letter_colour, register_letters, label_length);
    video.write_label(label_row, label_column, one_register ? ink : letter_colour, bit_letters, label_length);
}

}  // namespace

void draw_grid(const EditorState& editor, VideoAdapter& video) {
    write_labels(editor, video);
    const GridCursor cursor = editor.grid_cursor;
    const PaletteTable& palette = editor.shown_palette();
    const CursorColours colours = cursor_colours(editor.screen_palette());
    const std::uint8_t digit_attribute = editor.showing_register ? shown_register_ink(editor) : cell_attribute;
    video.set_cursor(grid_top_row, grid_left_column);
    for (int column = 0; column < grid_registers; ++column) {
        const PaletteValue value = palette[static_cast<std::size_t>(column)];
        for (int row = 0; row < grid_bit_rows; ++row) {
            const bool set = (value & bit_of_grid_row(row)) != 0;
            const std::uint8_t digit = set ? '1' : '0';
            if (column != cursor.column || row != cursor.row) {
                video.write_cell(digit, digit_attribute);
            } else {
                // The cell filled, then the digit's pixels turned from the
                // fill to the ink: the same two writes give the same cell
                // on every pass, whatever was there before.
                video.write_cell(full_block, colours.paper);
                const auto ink = static_cast<std::uint8_t>(colours.paper ^ colours.ink);
                video.write_cell(digit, static_cast<std::uint8_t>(exclusive_or | ink));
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
