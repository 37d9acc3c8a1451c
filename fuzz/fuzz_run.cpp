#include "fuzz_run.h"

#include <cstdio>
#include <fcntl.h>
#include <memory>

#include "platform/video_adapter.h"
#include "driver/program.h"
#include "platform/front_end.h"
#include "platform/pc.h"

namespace quillmar::fuzzing {

namespace {

// Error lines of failed runs go nowhere; opened once, since the fuzzer runs
// millions of inputs in one process.
std::FILE* discarded_console() {
    static std::FILE* const sink = std::fopen("/dev/null", "w");
    return sink;
}

int empty_console_input() {
    static const int fd = open("/dev/null", O_RDONLY);
    return fd;
}

}  // namespace

FuzzRun run_fuzz_input(const FuzzInput& input) {
    MemoryFiles files(input.stored_name, input.image);
    files.fail(input.failing_call);

    PcSettings settings;
    settings.arguments = {argument};
    settings.headless = true;
    settings.keys = input.keys;
    FrontEnd nobody_there;

    // The PC and the program's state are large; they live on the heap.
    auto pc = std::make_unique<Pc>(settings, files, nobody_there, discarded_console(),
                                   discarded_console(), empty_console_input());
    VideoAdapter video(pc->card, pc->bios_video);
    auto program = std::make_unique<Program>(pc->dos, video);

    FuzzRun run;
    run.exit_code = run_program(*program);
    run.video_mode_at_end = pc->bios_video.current_mode();
    run.image = files.image();
    run.writes = files.writes();
    run.left_open = files.is_open();
    return run;
}

}  // namespace quillmar::fuzzing
