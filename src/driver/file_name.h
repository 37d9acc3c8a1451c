// The picture's file name, taken from the command tail the way the program
// always has: leading blanks skipped, then everything up to the carriage
// return, blanks and further words included.
#pragma once

#include <array>

#include "driver/program.h"
#include "platform/dos_services.h"

namespace quillmar {

inline constexpr const char default_extension[] = ".pcx";

// Fills `file_name` with the name and its NUL. False, with `file_name` left
// empty, when the name does not fit.
bool build_file_name(const CommandTail& tail, std::array<char, file_name_size>& file_name);

// Adds ".pcx" when there is room for it; false when there is not.
bool add_default_extension(std::array<char, file_name_size>& file_name);

}  // namespace quillmar
