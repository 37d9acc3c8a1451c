// The quillmar command line, read whole before any file is touched: which
// command it is (the editor, --palette, --set-palette, --help, --version),
// its options wherever they stand among the names, and the names. A slip in
// the options is refused here, so it can never half-do a batch.
#pragma once

#include <string>
#include <vector>

#include "batch/colour_range.h"
#include "batch/palette_text.h"

namespace quillmar {

enum class CommandMode { editor, palette, set_palette, help, version };

struct CommandLine {
    CommandMode mode = CommandMode::editor;
    PaletteFormat format = PaletteFormat::text;   // --format, for --palette
    std::string source;                           // --set-palette's SOURCE
    bool dry_run = false;                         // --dry-run, -n
    ColourRange colours;                          // --colours=A-B
    // The pictures of a batch, or the words the editor joins into its one
    // name: the arguments that are not options, in their order.
    std::vector<std::string> names;
    // Why the line is refused, for "quillmar: " to head; empty when it is not.
    std::string refusal;

    bool refused() const { return !refusal.empty(); }
};

// Reads argv[1] to argv[argc - 1]. The editor's line keeps its own rules:
// only a first argument that starts with "-" is an option there, so that
// "quillmar My -x picture.pcx" still names one picture; the batch commands,
// named anywhere before a "--", take their options anywhere.
CommandLine read_command_line(int argc, char** argv);

}  // namespace quillmar
