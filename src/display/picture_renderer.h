// Draws the decoded picture into the four planes of the mode 10h screen, one
// decoded byte (eight pixels of one plane) at a time. Columns and rows off the
// screen are decoded and dropped; rows below the screen are not decoded.
#pragma once

#include <cstdint>

namespace quillmar {

struct Program;

// Computes `draw_layout` from the header and draws all its rows, starting at
// the first data byte. The screen must hold colour 0, as the mode switch
// leaves it.
void draw_picture(Program& program);

// Takes the next decoded byte and writes it into `current_plane` at (row,
// column) under the bit mask last set, if that cell is on the screen.
void plot_byte(Program& program, std::int32_t row, std::int32_t column);

}  // namespace quillmar
