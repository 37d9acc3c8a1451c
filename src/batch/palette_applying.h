// quillmar --set-palette: one palette written into many pictures, through
// the editor's own save (the lossless rule, one write at offset 16, the
// checks that the file is still the one read, the lock, the refusals), with
// no display. Each picture is told on one line.
#pragma once

#include <span>

#include "driver/program.h"
#include "picture/palette_value.h"

namespace quillmar {

// The registers to set: the first `count` of `values`.
struct PaletteToSet {
    int count = 0;
    PaletteTable values{};
};

// Sets the palette in each picture named, or with `dry_run` only says what
// would change, a line a register. A file named
// in any number of names is written at most once: each name is opened and
// read at its turn, and the save writes only bytes that differ, so a name of
// a file done already finds the palette there. No name is passed over: each
// gets its line, in the order given. Gives the exit code: 1 when any picture
// failed.
int apply_palette(Program& program, const PaletteToSet& palette, bool dry_run, std::span<const char* const> names);

}  // namespace quillmar
