// One whole run of the program inside the fuzzer's process: the emulated PC
// headless, the file image in a memory file layer, the keys as its key script
// and the console thrown away. What the run left is kept for the checks.
#pragma once

#include <cstdint>
#include <vector>

#include "fuzz_input.h"

namespace quillmar::fuzzing {

struct FuzzRun {
    int exit_code = -1;
    std::uint8_t video_mode_at_end = 0;
    std::vector<std::uint8_t> image;   // the file after the run
    int writes = 0;
    bool left_open = false;
};

FuzzRun run_fuzz_input(const FuzzInput& input);

}  // namespace quillmar::fuzzing
