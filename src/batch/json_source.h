// What quillmar --palette --format=json prints, as a palette source: one
// picture's registers, or several pictures' keyed by their names.
#pragma once

#include <string_view>

#include "batch/colour_range.h"
#include "batch/palette_source.h"

namespace quillmar::source_detail {

// A picture's registers, [{...}, ...], or an object of several pictures'
// keyed by their names, {"one.pcx": [...], ...}, of which one can be taken.
PaletteSource read_json(std::string_view text, ColourRange range);

}  // namespace quillmar::source_detail
