// The editor's key loop: the arrow keys move the cursor over the grid with
// wrap-around, Space flips the bit under it and the registers are programmed
// at once; Enter saves the palette into the file, Esc leaves it untouched.
#pragma once

#include "driver/program.h"
#include "platform/fault.h"

namespace quillmar {

// Returns with the file closed, after Esc or Enter. A fault says the palette
// could not be saved (the file is read-only, or the seek, the write, the
// flush to disk or the close failed).
Fault run_editor(Program& program);

}  // namespace quillmar
