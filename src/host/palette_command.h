// `quillmar --palette [--format=FORMAT] FILE...`: the palettes of pictures,
// printed on an emulated PC that never starts its display.
#pragma once

namespace quillmar {

// `arguments` are those after --palette; gives the exit code.
int run_palette_command(int count, char** arguments);

}  // namespace quillmar
