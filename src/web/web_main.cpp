// The page's program: the emulated PC built around the picture the person
// opened on the page, the program run on it, and its exit code handed back;
// or, with no picture, the text the program shows when started without one.
#include <emscripten.h>

#include <memory>
#include <string>

#include "driver/program.h"
#include "machine/console.h"
#include "machine/pc.h"
#include "machine/video_adapter.h"
#include "web/browser_files.h"
#include "web/browser_front_end.h"
#include "web/page_calls.h"
#include "web/page_error_numbers.h"

namespace {

// The usage text waits for a key on the console; on the page it stays on the
// open screen instead.
class PageConsole final : public quillmar::Console {
public:
    void wait_keystroke() override {}
};

int run_on_page(const char* picture_name, std::uint64_t serial) {
    using namespace quillmar;
    // Before any file call, so that the page's refusals carry this library's
    // numbers.
    page_error_numbers_are(page_error_numbers_json().c_str());
    PcSettings settings;
    if (picture_name != nullptr) settings.arguments.push_back(picture_name);
    BrowserFiles files(picture_name != nullptr ? picture_name : "", serial);
    BrowserFrontEnd front_end;
    PageConsole console;
    auto pc = std::make_unique<Pc>(settings, files, front_end, console);
    VideoAdapter video(pc->card, pc->bios_video);
    auto program = std::make_unique<Program>(pc->dos, video);
    const int exit_code = run_program(*program);
    std::fflush(stdout);
    std::fflush(stderr);
    return exit_code;
}

}  // namespace

extern "C" {

// Runs the program on the picture the page holds, under its name.
EMSCRIPTEN_KEEPALIVE int quillmar_open_picture(const char* name, double serial) {
    return run_on_page(name, static_cast<std::uint64_t>(serial));
}

// Prints the text of a start without a picture on standard output.
EMSCRIPTEN_KEEPALIVE int quillmar_show_usage() { return run_on_page(nullptr, 0); }
}
