// quillmar --palette: the palette of each picture named, printed as the EGA
// shows it, without the display: each file opened only to look, no lock
// taken, nothing written.
#pragma once

#include <span>

#include "driver/program.h"
#include "batch/palette_text.h"

namespace quillmar {

// Prints the palettes to standard output and a line on standard error for
// each file that cannot be read as a 16-colour picture; gives the exit code,
// 1 when any file failed.
int list_palettes(Program& program, PaletteFormat format, std::span<const char* const> names);

}  // namespace quillmar
