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

// Once, after the picture is drawn.
void write_labels(VideoAdapter& video);

// Before every wait for a key, the shown palette's bits. Every cell but the
// cursor's is written again. The cursor's cell is marked by exclusive-or:
// on the first pass over the picture beneath it; when the cursor came onto
// it or its digit changed, over the digit drawn afresh; otherwise it is left
// as the last pass left it, so that it always shows its one digit, marked.
void draw_grid(EditorState& editor, VideoAdapter& video);

// The bit of a palette register value that grid row `row` shows.
constexpr PaletteValue bit_of_grid_row(int row) { return static_cast<PaletteValue>(0x20 >> row); }

}  // namespace quillmar
