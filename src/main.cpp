// The quillmar command: builds the emulated PC from the command line and the
// environment, runs the program on it, and exits with its code.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include <unistd.h>

#include "batch/batch_command.h"
#include "batch/command_line.h"
#include "driver/error_line.h"
#include "driver/program.h"
#include "host/command_settings.h"
#include "host/console_key.h"
#include "front_ends/help_text.h"
#include "host/process_start.h"
#include "host/screenshot.h"
#include "host/window_on_demand.h"
#include "host/posix_files.h"
#include "machine/file_layer.h"
#include "machine/front_end.h"
#include "machine/pc.h"
#include "machine/video_adapter.h"

namespace {

using namespace quillmar;

// The PC the batch commands read and write pictures on: DOS and its names,
// no display, no key.
struct HeadlessPc {
    FrontEnd nobody_there;
    TerminalConsole console{STDIN_FILENO};
    PosixFiles files;
    std::unique_ptr<Pc> pc = std::make_unique<Pc>(PcSettings{}, files, nobody_there, console);
    VideoAdapter video{pc->card, pc->bios_video};
    std::unique_ptr<Program> program = std::make_unique<Program>(pc->dos, video);
};

bool prints_its_work(CommandMode mode) { return mode != CommandMode::editor; }

int refuse(const std::string& why) {
    std::fprintf(stderr, "quillmar: %s\n", why.c_str());
    return 1;
}

int run_quillmar(int argc, char** argv, const ClosedStreams& closed) {
    CommandLine line = read_command_line(argc, argv);
    if (line.refused()) return refuse(line.refusal);
    // Its lines would go nowhere: a batch would write pictures with nobody
    // told what it did.
    if (closed.output && prints_its_work(line.mode)) return refuse("cannot write to standard output: it is closed");

    if (line.mode == CommandMode::help || line.mode == CommandMode::version) {
        if (line.mode == CommandMode::help) {
            for (const char* part : {help_usage, help_keys, help_settings}) std::fputs(part, stdout);
        } else {
            std::fputs("quillmar " QUILLMAR_VERSION "\n", stdout);
        }
        // A write that failed while the text was still in the buffer shows
        // only in the stream's error flag, not in the flush.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::perror("quillmar: cannot write to standard output");
            return 1;
        }
        return 0;
    }
    if (line.mode != CommandMode::editor) {
        HeadlessPc machine;
        return run_batch_command(*machine.program, line);
    }

    CommandSettings settings;
    std::string error;
    if (!read_command_settings(std::move(line.names), settings, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    std::unique_ptr<FrontEnd> front_end;
    WindowOnDemand* window = nullptr;
    if (settings.headless) {
        front_end = std::make_unique<FrontEnd>();
    } else {
        auto on_demand = std::make_unique<WindowOnDemand>(settings.errors_in_dialog);
        window = on_demand.get();
        front_end = std::move(on_demand);
    }

    Screenshots screenshots(settings.screenshot_pattern, *front_end);
    TerminalConsole console(STDIN_FILENO);
    PosixFiles files;
    // The emulated PC and the program's state are large; they live on the heap.
    auto pc = std::make_unique<Pc>(settings.pc, files, screenshots, console);
    VideoAdapter video(pc->card, pc->bios_video);
    auto program = std::make_unique<Program>(pc->dos, video);
    int exit_code = run_program(*program);

    // The window opens at the first wait for a key; one that could not be
    // opened made that wait an Esc, so the run ended with nothing saved.
    if (const Fault screen = front_end->screen_fault()) {
        ErrorLine line;
        line.set_no_screen(screen);
        pc->dos.report_error(line.text());
        exit_code = 1;
    }
    if (screenshots.fault()) {
        ErrorLine line;
        if (screenshots.would_overwrite_picture()) {
            line.set_plain("the screenshot ");
            line.append_name(screenshots.failed_path().c_str());
            line.append(" would overwrite the picture");
        } else {
            line.set_fault("cannot write the screenshot", screenshots.failed_path().c_str(), screenshots.fault());
        }
        pc->dos.report_error(line.text());
        exit_code = 1;
    }
    // Started from the desktop, the lines on standard error are read by nobody.
    if (window != nullptr) {
        window->end_if_quit_by_signal();
        window->show_reported_errors();
    }
    return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
    const quillmar::ClosedStreams closed = quillmar::open_closed_standard_streams();
    quillmar::ignore_file_size_signal();
    quillmar::end_in_words_when_out_of_memory();
    return run_quillmar(argc, argv, closed);
}
