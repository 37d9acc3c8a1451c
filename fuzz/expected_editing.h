// What a run of keys should do to the palette, worked out apart from the
// editor, so that the fuzzer can tell what a save must write: the palette the
// file's colour map loads as, edited key by key, and whether the editing
// ends with a save.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/palette_value.h"
#include "machine/key_code.h"

namespace quillmar::fuzzing {

struct ExpectedEditing {
    bool saved = false;   // Enter came before Esc and before the keys ran out
    PaletteTable palette{};
};

ExpectedEditing expected_editing(const std::vector<std::uint8_t>& image,
                                 const std::vector<KeyCode>& keys);

}  // namespace quillmar::fuzzing
