#include "fuzz_run.h"

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>

#include "machine/video_adapter.h"
#include "driver/program.h"
#include "machine/front_end.h"
#include "machine/pc.h"
#include "host/console_key.h"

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

// Nobody types: the keys are the script's, then Esc. The keyboard shows
// the screen before each scripted key and waits on the front end after the
// last, so every wait for a key passes here, and the other program makes its
// move at the one chosen.
class WorldAtTheWaits final : public FrontEnd {
public:
    WorldAtTheWaits(SharedFiles& files, const WorldMove& move) : files_(files), move_(move) {}

    KeyCode wait_key(const ScreenFrame&) override {
        waiting();
        return keys::esc;
    }
    void show(const ScreenFrame&) override { waiting(); }
    void file_opened(const char*, const OpenResult& opened) override { opened_as = opened.access; }

    std::optional<WriteAccess> opened_as;

private:
    void waiting() {
        if (waits_++ == move_.at_wait) files_.change(move_);
    }

    SharedFiles& files_;
    const WorldMove& move_;
    std::size_t waits_ = 0;
};

}  // namespace

FuzzRun run_fuzz_input(const FuzzInput& input) {
    MemoryFiles memory(input.stored_name, input.image);
    memory.fail(input.failing_call);
    if (input.world.change == WorldChange::locked_elsewhere) memory.lock_elsewhere();
    SharedFiles files(memory);

    PcSettings settings;
    settings.arguments = {argument};
    settings.keys.assign(input.keys.begin(), input.keys.end());
    WorldAtTheWaits front_end(files, input.world);
    TerminalConsole console(empty_console_input());

    // The PC and the program's state are large; they live on the heap.
    auto pc = std::make_unique<Pc>(settings, files, front_end, console, discarded_console(), discarded_console());
    VideoAdapter video(pc->card, pc->bios_video);
    auto program = std::make_unique<Program>(pc->dos, video);

    FuzzRun run;
    run.exit_code = run_program(*program);
    run.video_mode_at_end = pc->bios_video.current_mode();
    run.image = memory.image();
    run.writes = memory.writes();
    run.left_open = memory.is_open();
    run.opened_as = front_end.opened_as;
    run.world_changed = files.changed();
    run.image_after_change = files.image_after_change();
    run.write_log = files.writes();
    return run;
}

}  // namespace quillmar::fuzzing
