// The text of a palette source as its readers take it apart: the lines,
// blanks and digits, and the numbers and colours written in it.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/rgb.h"

namespace quillmar::source_detail {

bool is_blank(char c);
bool is_digit(char c);
int hex_digit(char c);

std::string_view trimmed(std::string_view text);

Rgb rgb_of(std::uint32_t rrggbb);

// A whole decimal number no greater than `most`.
bool read_number(std::string_view text, int most, int& value);

// "R G B" from the front of `rest`, each 0 to 255 and followed by a blank or
// the end; `rest` is left at what follows.
bool read_rgb(std::string_view& rest, Rgb& rgb);

// Hex digits only, at most eight of them.
bool read_hex(std::string_view text, std::uint32_t& value);

// #RRGGBB, as the listing and JSON write a colour.
bool read_hash_colour(std::string_view text, Rgb& rgb);

// The lines of a text, numbered from 1, blank ones passed over.
class Lines {
public:
    explicit Lines(std::string_view text) : rest_(text) {}

    // The next line that is not blank, trimmed; false at the end.
    bool next(std::string_view& line);

    int number() const { return number_; }

private:
    std::string_view rest_;
    int number_ = 0;
    bool finished_ = false;
};

}  // namespace quillmar::source_detail
