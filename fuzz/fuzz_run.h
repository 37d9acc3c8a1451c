// One whole run of the program inside the fuzzer's process: the emulated PC
// headless, the file image in a memory file layer that another program may
// change at a wait for a key, the keys as its key script and the console
// thrown away. What the run left is kept for the checks.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz_input.h"
#include "machine/file_layer.h"
#include "shared_files.h"

namespace quillmar::fuzzing {

struct FuzzRun {
    int exit_code = -1;
    std::uint8_t video_mode_at_end = 0;
    std::vector<std::uint8_t> image;   // the file after the run
    int writes = 0;
    bool left_open = false;
    std::optional<WriteAccess> opened_as;   // none when no file was opened
    bool world_changed = false;             // the other program's move came
    std::vector<std::uint8_t> image_after_change;
    std::vector<RecordedWrite> write_log;
};

FuzzRun run_fuzz_input(const FuzzInput& input);

}  // namespace quillmar::fuzzing
