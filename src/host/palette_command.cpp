/*
 * Reads the output format and the picture names from the command line, refuses what cannot be
 * printed, then builds a PC around the real files and hands its program to list_palettes, whose
 * result is the exit code. Refusals come before any part of the PC is made.
 */
#include "host/palette_command.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>

#include "driver/palette_listing.h"
#include "driver/program.h"
#include "host/console_key.h"
#include "machine/file_layer.h"
#include "machine/front_end.h"
#include "machine/pc.h"
#include "machine/printable_text.h"
#include "machine/video_adapter.h"

namespace quillmar {

namespace {

int refuse(const std::string& line) {
    std::fprintf(stderr, "quillmar: %s\n", line.c_str());
    return 1;
}

}  // namespace

int run_palette_command(int count, char** arguments) {
    PaletteFormat format = PaletteFormat::text;
    int first_name = 0;
    constexpr std::string_view format_option = "--format=";
    // The format counts only as the first argument; further on it would be taken for a file name.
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
        // Text, the default, is not among these formats, so arguments[0] is the --format option
        // here.
        return refuse(std::string(arguments[0]) + " prints the palette of one picture, not of " +
                      std::to_string(names.size()));
    }

    // The PC that reads the pictures: DOS and its names, no display, no key.
    FrontEnd nobody_there;
    TerminalConsole console(STDIN_FILENO);
    PosixFiles files;
    // The later objects are built on the earlier ones, and all are destroyed in reverse: the
    // program goes first, the front end last.
    auto pc = std::make_unique<Pc>(PcSettings{}, files, nobody_there, console);
    VideoAdapter video(pc->card, pc->bios_video);
    auto program = std::make_unique<Program>(pc->dos, video);
    return list_palettes(*program, format, names);
}

}  // namespace quillmar
