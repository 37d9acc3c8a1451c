// Runs whole programs in the test process: an emulated PC with the headless
// front end, a file layer of the test's choosing, and the console captured.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "machine/video_adapter.h"
#include "driver/program.h"
#include "machine/file_layer.h"
#include "machine/front_end.h"
#include "machine/key_code.h"
#include "machine/pc.h"
#include "host/console_key.h"
#include "host/screenshot.h"
#include "recording_front_end.h"

namespace quillmar::testing {

// Everything a finished run left: the exit code, what it printed, the PC
// (whose card still holds the last screen unless the mode was restored) and
// the program's state.
struct FinishedRun {
    int exit_code = -1;
    std::string standard_output;
    std::string standard_error;
    std::unique_ptr<Screenshots> screenshots;
    std::unique_ptr<TerminalConsole> console;
    std::unique_ptr<Pc> pc;
    std::unique_ptr<VideoAdapter> video;
    std::unique_ptr<Program> program;
};

inline std::string read_all(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    return text;
}

class ProgramHarness {
public:
    ProgramHarness(FileLayer& files, std::vector<std::string> arguments)
        : files_(files) {
        settings_.arguments = std::move(arguments);
    }

    ProgramHarness& keys(std::vector<KeyCode> script) {
        settings_.keys.assign(script.begin(), script.end());
        return *this;
    }
    // Keys and clicks, as a key script gives them.
    ProgramHarness& input(std::vector<InputEvent> script) {
        settings_.keys = std::move(script);
        return *this;
    }
    ProgramHarness& screenshots(std::string pattern) {
        screenshot_pattern_ = std::move(pattern);
        return *this;
    }
    ProgramHarness& front_end(FrontEnd& custom) {
        front_end_ = &custom;
        return *this;
    }
    // A recorder reads the card at every wait.
    ProgramHarness& front_end(RecordingFrontEnd& recorder) {
        front_end_ = &recorder;
        recorder_ = &recorder;
        return *this;
    }
    // The descriptor the usage path waits on for its key (default: one that is at its end).
    ProgramHarness& console(int fd) {
        console_fd_ = fd;
        return *this;
    }

    FinishedRun run() {
        FinishedRun run;
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        FrontEnd& front = front_end_ ? *front_end_ : headless_;
        std::FILE* empty_input = nullptr;
        int console_fd = console_fd_;
        if (console_fd < 0) {
            empty_input = std::fopen("/dev/null", "rb");
            console_fd = fileno(empty_input);
        }
        run.screenshots = std::make_unique<Screenshots>(screenshot_pattern_, front);
        run.console = std::make_unique<TerminalConsole>(console_fd);
        run.pc = std::make_unique<Pc>(settings_, files_, *run.screenshots, *run.console, out, err);
        if (recorder_ != nullptr) recorder_->watch(run.pc->card);
        run.video = std::make_unique<VideoAdapter>(run.pc->card, run.pc->bios_video);
        run.program = std::make_unique<Program>(run.pc->dos, *run.video);
        run.exit_code = run_program(*run.program);
        run.standard_output = read_all(out);
        run.standard_error = read_all(err);
        std::fclose(out);
        std::fclose(err);
        if (empty_input) std::fclose(empty_input);
        return run;
    }

private:
    FileLayer& files_;
    PcSettings settings_;
    std::string screenshot_pattern_;
    FrontEnd headless_;
    FrontEnd* front_end_ = nullptr;
    RecordingFrontEnd* recorder_ = nullptr;
    int console_fd_ = -1;
};

}  // namespace quillmar::testing
