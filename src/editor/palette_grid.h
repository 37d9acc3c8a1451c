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

// Before every wait for a key. Every cell is written again; the cursor's cell
// is combined by exclusive-or with what it already holds, so its marking
// goes off and on from one pass to the next while nothing changes.
void draw_grid(const EditorState& editor, VideoAdapter& video);

// The bit of a palette register value that grid row `row` shows.
constexpr PaletteValue bit_of_grid_row(int row) { return static_cast<PaletteValue>(0x20 >> row); }

}  // namespace quillmar
