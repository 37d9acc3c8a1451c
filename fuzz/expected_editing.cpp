#include "expected_editing.h"

#include <tuple>
#include <utility>

#include "machine/ega_card.h"
#include "picture/palette.h"

namespace quillmar::fuzzing {

namespace {

constexpr int registers = 16;
constexpr int bit_rows = 6;

std::uint8_t image_byte(const std::vector<std::uint8_t>& image, std::size_t offset) {
    return offset < image.size() ? image[offset] : 0;
}

}  // namespace

ExpectedEditing expected_editing(const std::vector<std::uint8_t>& image,
                                 const std::vector<KeyCode>& keys) {
    ExpectedEditing editing;
    for (std::size_t i = 0; i < registers; ++i) {
        const std::size_t entry = 16 + 3 * i;
        editing.palette[i] = colormap_to_palette(image_byte(image, entry), image_byte(image, entry + 1),
                                                 image_byte(image, entry + 2));
    }
    // A colour map of 48 zero bytes is no palette: the editor shows mode
    // 10h's, and Enter saves that.
    bool no_palette = true;
    for (std::size_t offset = 16; offset < 64; ++offset) no_palette = no_palette && image_byte(image, offset) == 0;
    if (no_palette) editing.palette = default_ega_palette;

    // The cursor wraps around at every edge; row k stands for bit 5 - k.
    // Backspace undoes the last flip not undone yet and brings the cursor to
    // it; a flip forgets what could be redone.
    int column = 0;
    int row = 0;
    std::vector<std::pair<int, int>> flips;
    // Tab shows the file's palette until Tab again, or a key that would
    // flip a bit, which then only ends the compare: nothing is flipped that
    // cannot be seen.
    bool comparing = false;
    for (const KeyCode key : keys) {
        if (key.character == keys::esc.character) return editing;
        if (key.character == keys::enter.character) {
            editing.saved = true;
            return editing;
        }
        if (key == keys::tab) {
            comparing = !comparing;
        } else if ((key.character == keys::space.character || key == keys::backspace) && comparing) {
            comparing = false;
        } else if (key.character == keys::space.character) {
            editing.palette[static_cast<std::size_t>(column)] ^= static_cast<PaletteValue>(0x20 >> row);
            flips.emplace_back(column, row);
        } else if (key == keys::backspace) {
            if (!flips.empty()) {
                std::tie(column, row) = flips.back();
                flips.pop_back();
                editing.palette[static_cast<std::size_t>(column)] ^= static_cast<PaletteValue>(0x20 >> row);
            }
        } else if (key == keys::up) {
            row = (row + bit_rows - 1) % bit_rows;
        } else if (key == keys::down) {
            row = (row + 1) % bit_rows;
        } else if (key == keys::left) {
            column = (column + registers - 1) % registers;
        } else if (key == keys::right) {
            column = (column + 1) % registers;
        }
    }
    return editing;   // with no keys left the headless front end types Esc
}

}  // namespace quillmar::fuzzing
