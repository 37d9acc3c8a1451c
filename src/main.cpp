// The quillmar command: builds the emulated PC from the command line and the
// environment, runs the program on it, and exits with its code.
#include <cstdio>
#include <memory>
#include <string>

#include "display/video_adapter.h"
#include "driver/program.h"
#include "platform/file_layer.h"
#include "platform/front_end.h"
#include "platform/pc.h"
#include "platform/window_on_demand.h"

int main(int argc, char** argv) {
    using namespace quillmar;

    PcSettings settings;
    std::string error;
    if (!read_pc_settings(argc, argv, settings, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    std::unique_ptr<FrontEnd> front_end;
    if (settings.headless) {
        front_end = std::make_unique<FrontEnd>();
    } else {
        std::string title = "QUILLMAR -";
        for (const std::string& argument : settings.arguments) title += " " + argument;
        front_end = std::make_unique<WindowOnDemand>(std::move(title));
    }

    PosixFiles files;
    // The emulated PC and the program's state are large; they live on the heap.
    auto pc = std::make_unique<Pc>(settings, files, *front_end);
    VideoAdapter video(pc->card, pc->bios_video);
    auto program = std::make_unique<Program>(pc->dos, video);
    int exit_code = run_program(*program);

    if (const Fault screen = front_end->screen_fault()) {
        std::fprintf(stderr, "quillmar: cannot open a window: %s (set QUILLMAR_DISPLAY=headless to run without one)\n",
                     screen.text());
        exit_code = 1;
    }
    if (pc->screenshots.fault()) {
        std::fprintf(stderr, "quillmar: cannot write the screenshot %s: %s\n",
                     pc->screenshots.failed_path().c_str(), pc->screenshots.fault().text());
        exit_code = 1;
    }
    return exit_code;
}
