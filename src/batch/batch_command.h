// The batch commands, on an emulated PC that never starts its display:
// `quillmar --palette` prints the palettes of pictures, `quillmar
// --set-palette=SOURCE` writes one palette into many.
#pragma once

#include "batch/command_line.h"
#include "driver/program.h"

namespace quillmar {

// Runs the --palette or --set-palette that `line` holds, read and found
// sound by read_command_line; gives the exit code.
int run_batch_command(Program& program, const CommandLine& line);

}  // namespace quillmar
