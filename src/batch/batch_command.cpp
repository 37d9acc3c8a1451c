#include "batch/batch_command.h"

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>

#include "batch/palette_applying.h"
#include "batch/palette_listing.h"
#include "driver/program.h"
#include "host/console_key.h"
#include "machine/file_layer.h"
#include "machine/front_end.h"
#include "machine/pc.h"
#include "machine/printable_text.h"
#include "machine/rgb.h"
#include "machine/video_adapter.h"
#include "batch/nearest_ega.h"
#include "batch/palette_source.h"

namespace quillmar {

namespace {

int refuse(const std::string& line) {
    std::fprintf(stderr, "quillmar: %s\n", line.c_str());
    return 1;
}

// The PC that reads and writes the pictures: DOS and its names, no display,
// no key.
struct HeadlessPc {
    FrontEnd nobody_there;
    TerminalConsole console{STDIN_FILENO};
    PosixFiles files;
    std::unique_ptr<Pc> pc = std::make_unique<Pc>(PcSettings{}, files, nobody_there, console);
    VideoAdapter video{pc->card, pc->bios_video};
    std::unique_ptr<Program> program = std::make_unique<Program>(pc->dos, video);
};

// The bytes of the file SOURCE names, or, when no file has that name, the
// text itself (16 EGA colour numbers given inline). False, with the line,
// when the file is there but cannot be read.
bool source_bytes(const char* source, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        if (errno != ENOENT) {
            error = "cannot read the palette " + printable(source) + ": " + std::strerror(errno);
            return false;
        }
        bytes.assign(source, source + std::strlen(source));
        return true;
    }
    // Palettes are small; a picture is told by its header.
    constexpr std::size_t most_read = 1 << 20;
    bytes.resize(most_read);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(most_read));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

std::string rgb_text(Rgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

}  // namespace

int run_set_palette_command(int count, char** arguments) {
    constexpr std::string_view set_option = "--set-palette=";
    const char* source = arguments[0] + set_option.size();
    int first_name = 1;
    bool dry_run = false;
    if (count > 1 && std::strcmp(arguments[1], "--dry-run") == 0) {
        dry_run = true;
        first_name = 2;
    }
    const std::span<const char* const> names(arguments + first_name, static_cast<std::size_t>(count - first_name));
    if (names.empty()) return refuse("--set-palette needs the pictures to set it in (quillmar --set-palette=SOURCE FILE...)");

    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!source_bytes(source, bytes, error)) return refuse(error);
    const PaletteSource read = read_palette_source(bytes, {});
    if (!read.usable()) return refuse("cannot take a palette from " + printable(source) + ": " + read.error);

    PaletteToSet palette;
    palette.count = read.count;
    for (int i = 0; i < read.count; ++i) {
        const SourceColour& colour = read.colours[static_cast<std::size_t>(i)];
        if (colour.is_ega_number) {
            palette.values[static_cast<std::size_t>(i)] = colour.value;
            continue;
        }
        const NearestEga nearest = nearest_ega(colour.rgb);
        palette.values[static_cast<std::size_t>(i)] = nearest.value;
        if (nearest.moved) {
            char value[8];
            std::snprintf(value, sizeof value, "%02Xh", nearest.value);
            std::fprintf(stderr, "quillmar: colour %d %s -> %s %s\n", i, rgb_text(colour.rgb).c_str(), value,
                         rgb_text(palette_rgb(nearest.value)).c_str());
        }
    }
    HeadlessPc machine;
    std::vector<SeenSlot> seen(seen_slots_for(names.size()));
    return apply_palette(*machine.program, palette, dry_run, names, seen);
}

int run_palette_command(int count, char** arguments) {
    PaletteFormat format = PaletteFormat::text;
    int first_name = 0;
    constexpr std::string_view format_option = "--format=";
    if (count > 0 && std::string_view(arguments[0]).starts_with(format_option)) {
        const std::string_view name = std::string_view(arguments[0]).substr(format_option.size());
        if (!palette_format_named(name, format)) {
            return refuse("--format must be text, gpl, pal, hex or json, not \"" + printable(name) + "\"");
        }
        first_name = 1;
    }
    const std::span<const char* const> names(arguments + first_name, static_cast<std::size_t>(count - first_name));
    if (names.empty()) return refuse("--palette needs the pictures to print (quillmar --palette FILE...)");
    const bool one_palette_a_file = format == PaletteFormat::gpl || format == PaletteFormat::pal ||
                                    format == PaletteFormat::hex;
    if (one_palette_a_file && names.size() > 1) {
        return refuse(std::string(arguments[0]) + " prints the palette of one picture, not of " +
                      std::to_string(names.size()));
    }

    HeadlessPc machine;
    return list_palettes(*machine.program, format, names);
}

}  // namespace quillmar
