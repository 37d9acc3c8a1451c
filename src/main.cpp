// The quillmar command: builds the emulated PC from the command line and the
// environment, runs the program on it, and exits with its code.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include <unistd.h>

#include "driver/error_line.h"
#include "driver/program.h"
#include "host/command_settings.h"
#include "host/console_key.h"
#include "host/help_text.h"
#include "batch/batch_command.h"
#include "host/process_start.h"
#include "host/screenshot.h"
#include "host/window_on_demand.h"
#include "machine/file_layer.h"
#include "machine/front_end.h"
#include "machine/pc.h"
#include "machine/video_adapter.h"

namespace {

int run_quillmar(int argc, char** argv) {
    using namespace quillmar;

    // Only as the whole first argument: "./--help" names a file.
    const bool help = argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    const bool version = argc > 1 && std::strcmp(argv[1], "--version") == 0;
    if (help || version) {
        if (help) {
            for (const char* part : {help_usage, help_keys, help_settings}) std::fputs(part, stdout);
        } else {
            std::fputs("quillmar " QUILLMAR_VERSION "\n", stdout);
        }
        if (std::fflush(stdout) != 0) {
            std::perror("quillmar: cannot write to standard output");
            return 1;
        }
        return 0;
    }

    // Palettes in and out, for scripts: no display is started.
    if (argc > 1 && std::strcmp(argv[1], "--palette") == 0) return run_palette_command(argc - 2, argv + 2);
    if (argc > 1 && std::strncmp(argv[1], "--set-palette=", 14) == 0) return run_set_palette_command(argc - 1, argv + 1);

    CommandSettings settings;
    std::string error;
    if (!read_command_settings(argc, argv, settings, error)) {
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
    if (window != nullptr) window->show_reported_errors();
    return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
    quillmar::open_closed_standard_streams();
    quillmar::ignore_file_size_signal();
    quillmar::end_in_words_when_out_of_memory();
    return run_quillmar(argc, argv);
}
