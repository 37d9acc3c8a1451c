/*
 * Turns a parsed command line into either a listing of palettes or the writing of one palette into
 * many pictures. For writing, the source is first settled as inline text or a file's bytes, then
 * parsed, then each colour becomes an EGA register value, and only the complete palette goes to
 * apply_palette. A source that can't be read or parsed thus ends with exit code 1 before a picture
 * is touched.
 */
#include "batch/batch_command.h"

#include <cstdio>
#include <vector>
#include <span>
#include <string>

#include "batch/palette_applying.h"
#include "batch/palette_listing.h"
#include "machine/printable_text.h"
#include "machine/rgb.h"
#include "picture/nearest_ega.h"
#include "batch/palette_source.h"
#include "batch/source_reading.h"

namespace quillmar {

namespace {

int refuse(DosServices& dos, const std::string& why) {
    dos.report_error(("quillmar: " + why).c_str());
    return 1;
}

std::string rgb_text(Rgb colour) {
    // Seven characters and the closing zero: #0055AA fills the eight bytes exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

int run_set_palette(Program& program, const CommandLine& line, std::span<const char* const> names) {
    const char* source = line.source.c_str();
    // Declared out here because bytes is only a view: the file must outlive the branch to be read
    // by read_palette_source below.
    SourceFile file;
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(line.source.data()), line.source.size());
    if (!is_inline_source(line.source)) {
        file = read_source_file(program.dos, source);
        if (file.fault) {
            return refuse(program.dos, "cannot read the palette " + printable(source) + ": " + file.fault.text());
        }
        bytes = file.bytes;
    }
    const PaletteSource read = read_palette_source(bytes, line.colours);
    if (!read.usable()) return refuse(program.dos, "cannot take a palette from " + printable(source) + ": " + read.error);
    if (!read.note.empty()) program.dos.report_error(("quillmar: " + printable(source) + ": " + read.note).c_str());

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
            // Here i counts the colours kept, from 0, not their places in the source: with a range
            // of 5 to 8 the source's fifth colour is told as colour 0.
            char told[64];
            std::snprintf(told, sizeof told, "quillmar: colour %d %s -> %02Xh %s", i, rgb_text(colour.rgb).c_str(),
                          nearest.value, rgb_text(palette_rgb(nearest.value)).c_str());
            program.dos.report_error(told);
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
