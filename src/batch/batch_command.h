// `quillmar --palette [--format=FORMAT] FILE...`: the palettes of pictures,
// printed on an emulated PC that never starts its display.
#pragma once

namespace quillmar {

// `arguments` are those after --palette; gives the exit code.
int run_palette_command(int count, char** arguments);

// `quillmar --set-palette=SOURCE [--dry-run] FILE...`: `arguments` begin
// with the --set-palette= one; gives the exit code.
int run_set_palette_command(int count, char** arguments);

}  // namespace quillmar
