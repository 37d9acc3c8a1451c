#include "batch/batch_command.h"

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>
#include <span>
#include <string>

#include "batch/palette_applying.h"
#include "batch/palette_listing.h"
#include "machine/printable_text.h"
#include "machine/rgb.h"
#include "batch/nearest_ega.h"
#include "batch/palette_source.h"

namespace quillmar {

namespace {

int refuse(DosServices& dos, const std::string& why) {
    dos.report_error(("quillmar: " + why).c_str());
    return 1;
}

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

int run_set_palette(Program& program, const CommandLine& line, std::span<const char* const> names) {
    const char* source = line.source.c_str();
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!source_bytes(source, bytes, error)) return refuse(program.dos, error);
    const PaletteSource read = read_palette_source(bytes);
    if (!read.usable()) return refuse(program.dos, "cannot take a palette from " + printable(source) + ": " + read.error);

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
            char line[64];
            std::snprintf(line, sizeof line, "quillmar: colour %d %s -> %02Xh %s", i, rgb_text(colour.rgb).c_str(),
                          nearest.value, rgb_text(palette_rgb(nearest.value)).c_str());
            program.dos.report_error(line);
        }
    }
    return apply_palette(program, palette, line.dry_run, names);
}

}  // namespace

int run_batch_command(Program& program, const CommandLine& line) {
    std::vector<const char*> names;
    names.reserve(line.names.size());
    for (const std::string& name : line.names) names.push_back(name.c_str());
    if (line.mode == CommandMode::set_palette) return run_set_palette(program, line, names);
    return list_palettes(program, line.format, names);
}

}  // namespace quillmar
