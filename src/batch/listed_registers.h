// What quillmar --palette's text listing and its JSON both hold, read back:
// sixteen registers, each given as its number, its bits and its colour, and
// a listing of several pictures, of which a palette takes one.
#pragma once

#include <string>
#include <string_view>

#include "batch/palette_source.h"
#include "picture/palette_value.h"
#include "machine/rgb.h"

namespace quillmar::source_detail {

inline constexpr int register_count = 16;

// A register as quillmar --palette writes it, three times over: its number,
// its bits and the colour they show. A person who edits the listing changes
// one of them, and the one that no longer agrees with the other two is the
// one they changed; when no two agree, nobody can tell which it was.
bool take_edited(const std::string& where, PaletteValue number, PaletteValue bits, Rgb colour, SourceColour& taken,
                 std::string& error);

// The refusal of a listing or JSON of several pictures: a palette comes
// from one, and which is the person's to say.
std::string several_pictures(int count, std::string_view first_name, const char* format_option);

}  // namespace quillmar::source_detail
