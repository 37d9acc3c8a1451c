// A third libFuzzer entry: each input is a palette source as --set-palette
// reads it (a file's bytes or the text of the option). Whatever it holds, it
// is refused with a reason or gives at most 16 colours, each placed on one of
// the EGA's 64; and set into a picture through the batch's own path, it
// changes no byte outside the colour map, 16 to 63.
#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "batch/palette_applying.h"
#include "driver/program.h"
#include "host/console_key.h"
#include "machine/front_end.h"
#include "machine/pc.h"
#include "machine/video_adapter.h"
#include "pcx_builder.h"
#include "batch/nearest_ega.h"
#include "batch/palette_source.h"
#include "support/memory_files.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "palette source fuzzer: %s\n", what);
    std::abort();
}

std::FILE* discarded() {
    static std::FILE* const sink = std::fopen("/dev/null", "w");
    return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmar;
    const PaletteSource source = read_palette_source(std::span<const std::uint8_t>(data, size));
    if (source.usable() == !source.error.empty()) broken("a source both refused and usable, or neither");
    if (!source.usable()) return 0;
    if (source.count < 1 || source.count > most_palette_colours) broken("a usable source of no or too many colours");

    PaletteToSet palette;
    palette.count = source.count;
    for (int i = 0; i < source.count; ++i) {
        const SourceColour& colour = source.colours[static_cast<std::size_t>(i)];
        PaletteValue value = colour.value;
        if (!colour.is_ega_number) {
            const NearestEga nearest = nearest_ega(colour.rgb);
            if (!nearest.moved && !(palette_rgb(nearest.value) == colour.rgb)) broken("a colour not moved but changed");
            value = nearest.value;
        }
        if (value > 0x3F) broken("a register value beyond 3Fh");
        palette.values[static_cast<std::size_t>(i)] = value;
    }

    static const testing::Bytes picture = testing::pcx_picture(16, 2, [](int x, int) { return x; });
    MemoryFiles files("pic.pcx", picture);
    FrontEnd nobody_there;
    static const int nothing_typed = open("/dev/null", 0);
    TerminalConsole console(nothing_typed);
    auto pc = std::make_unique<Pc>(PcSettings{}, files, nobody_there, console, discarded(), discarded());
    VideoAdapter video(pc->card, pc->bios_video);
    auto program = std::make_unique<Program>(pc->dos, video);
    const char* const names[] = {"pic.pcx"};
    SeenSlot seen[seen_slots_for(1)];
    if (apply_palette(*program, palette, false, names, seen) != 0) broken("a usable palette failed on a good picture");
    const std::vector<std::uint8_t>& after = files.image();
    if (after.size() != picture.size()) broken("the picture's length changed");
    for (std::size_t i = 0; i < picture.size(); ++i) {
        if ((i < 16 || i >= 64) && after[i] != picture[i]) broken("a byte outside the colour map changed");
    }
    if (files.is_open()) broken("the picture was left open");
    return 0;
}
