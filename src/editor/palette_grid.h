// The palette grid in the top right corner of the picture: the title, the
// letters of the 16 registers (a to p) and of their six bits (r g b R G B),
// and the 16 x 6 cells of 0 and 1 with the cursor's cell marked.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"
#include "picture/palette_value.h"
#include "machine/video_adapter.h"

namespace quillmar {

inline constexpr std::uint8_t grid_top_row = 3;
inline constexpr std::uint8_t grid_left_column = 62;
inline constexpr int grid_bit_rows = 6;
inline constexpr int grid_registers = 16;


// Before every wait for a key, the shown palette's bits, in the palette's
// own registers: every cell but the cursor's a digit of colour 7 on colour
// 0. The cursor's cell is filled with the register whose colour is farthest
// from colour 0's, its digit in the register farthest from that fill: on any
// palette of two colours or more its background is unlike every other
// cell's and its digit at least as readable as theirs. Drawn whole on every
// pass, the same while nothing changes: it never blinks.
void draw_grid(const EditorState& editor, VideoAdapter& video);

// The bit of a palette register value that grid row `row` shows.
constexpr PaletteValue bit_of_grid_row(int row) { return static_cast<PaletteValue>(0x20 >> row); }

}  // namespace quillmar
