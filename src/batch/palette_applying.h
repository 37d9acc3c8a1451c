// quillmar --set-palette: one palette written into many pictures, through
// the editor's own save (the lossless rule, one write at offset 16, the
// checks that the file is still the one read, the lock, the refusals), with
// no display. Each picture is told on one line.
#pragma once

#include <span>

#include "driver/program.h"
#include "batch/seen_files.h"
#include "picture/palette_value.h"

namespace quillmar {

// The registers to set: the first `count` of `values`.
struct PaletteToSet {
    int count = 0;
    PaletteTable values{};
};

// Sets the palette in each picture named, or with `dry_run` only says what
// would change. `seen` has seen_slots_for(the names) slots: a file named
// twice is written once. Gives the exit code: 1 when any picture failed.
int apply_palette(Program& program, const PaletteToSet& palette, bool dry_run, std::span<const char* const> names,
                  std::span<SeenSlot> seen);

}  // namespace quillmar
