// What every run of the program must keep to, whatever the file and the keys:
// the exit code, the file closed, the display mode put back, every write
// inside the colour map, the file changed only there and only by a save, and
// a save writing the palette the keys made. A file that another program
// changed, replaced or removed while the editor waited is never written
// again and stays as that program left it; one that another editor holds is
// never written.
#pragma once

#include <string>

#include "fuzz_input.h"
#include "fuzz_run.h"

namespace quillmar::fuzzing {

// The first invariant the run broke, in words, or "" when it kept them all.
std::string broken_invariant(const FuzzInput& input, const FuzzRun& run);

}  // namespace quillmar::fuzzing
