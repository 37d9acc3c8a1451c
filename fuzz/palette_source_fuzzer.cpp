// A third libFuzzer entry: each input is a palette source as --set-palette
// reads it (a file's bytes or the text of the option), read whole and with a
// range of entries that the input's own bytes choose. Whatever it holds, it
// is refused with a reason or gives at most 16 colours, each placed on one of
// the EGA's 64; what it says is printable; a range takes those very entries
// of the whole; and set into a picture through the batch's own path, it
// changes no byte outside the colour map, 16 to 63.
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "batch/palette_applying.h"
#include "driver/program.h"
#include "host/console_key.h"
#include "machine/front_end.h"
#include "machine/pc.h"
#include "machine/video_adapter.h"
#include "pcx_builder.h"
#include "picture/nearest_ega.h"
#include "batch/palette_source.h"
#include "machine/printable_text.h"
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

// A range of 1 to 16 entries from 1 to 32, so that it falls inside short
// palettes, past their end, and over longer ones; the same for the same input.
quillmar::ColourRange range_for(std::span<const std::uint8_t> input) {
    unsigned mixed = static_cast<unsigned>(input.size());
    for (const std::uint8_t byte : input.first(std::min<std::size_t>(input.size(), 8))) mixed = mixed * 31 + byte;
    const int first = 1 + static_cast<int>(mixed % 32);
    return {first, first + static_cast<int>((mixed / 32) % 16)};
}

void check_read(const quillmar::PaletteSource& source) {
    using namespace quillmar;
    if (source.usable() == !source.error.empty()) broken("a source both refused and usable, or neither");
    if (printable(source.error) != source.error || printable(source.note) != source.note) {
        broken("a refusal or a note that is not printable");
    }
    if (!source.usable() && (source.count != 0 || !source.note.empty())) broken("a refusal with colours or a note");
    if (source.usable() && (source.count < 1 || source.count > most_palette_colours)) {
        broken("a usable source of no or too many colours");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmar;
    const std::span<const std::uint8_t> input(data, size);
    const PaletteSource source = read_palette_source(input, {});
    check_read(source);
    const ColourRange range = range_for(input);
    const PaletteSource part = read_palette_source(input, range);
    check_read(part);
    if (part.usable() && part.count != range.count()) broken("a range that took another number of colours");
    if (source.usable() && part.usable()) {
        for (int i = 0; i < part.count; ++i) {
            if (!(part.colours[static_cast<std::size_t>(i)] ==
                  source.colours[static_cast<std::size_t>(range.first - 1 + i)])) {
                broken("a range that took other colours than the whole palette's");
            }
        }
    }
    if (source.usable() && source.kind != PaletteSourceKind::list &&
        is_inline_source(std::string_view(reinterpret_cast<const char*>(data), size))) {
        broken("an inline source read as something other than a list");
    }
    if (!source.usable()) return 0;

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
    if (apply_palette(*program, palette, false, names) != 0) broken("a usable palette failed on a good picture");
    const std::vector<std::uint8_t>& after = files.image();
    if (after.size() != picture.size()) broken("the picture's length changed");
    for (std::size_t i = 0; i < picture.size(); ++i) {
        if ((i < 16 || i >= 64) && after[i] != picture[i]) broken("a byte outside the colour map changed");
    }
    if (files.is_open()) broken("the picture was left open");
    return 0;
}
