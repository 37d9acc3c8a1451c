// The pieces the messages about a palette source are made of: a bad piece
// of the source quoted, line numbers, counts of colours, and register
// values, colours and ranges written the way the program prints them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "batch/colour_range.h"
#include "picture/palette_value.h"
#include "machine/rgb.h"

namespace quillmar::source_detail {

// Enough of a bad line to find it by; the rest would only push the reason
// off the user's screen.
inline constexpr std::size_t quoted_length = 40;

// The first `length` bytes of `text` and "..." when there is more, cut
// without splitting a UTF-8 character.
std::string cut(std::string_view text, std::size_t length);

// A piece of the source in quotes, as it may be printed.
std::string quoted(std::string_view text);

// "1 colour", "16 colours".
std::string colours(int count);

std::string numbered(int line_number, const std::string& reason);

std::string hex_text(unsigned value, int digits);
std::string number_text(PaletteValue value);
std::string rgb_text(Rgb rgb);
std::string bits_text(PaletteValue value);
std::string range_text(ColourRange range);

}  // namespace quillmar::source_detail
