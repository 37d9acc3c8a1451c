// The picture's file name, taken from the command tail: everything after the
// blank that DOS keeps before the first argument, up to the carriage return.
// The shell has split the words already, so a blank the user quoted at either
// end is part of the name, and further words are joined to it by one blank.
#pragma once

#include <array>
#include <cstddef>

#include "machine/dos_services.h"

namespace quillmar {

// The longest name Linux opens, 4,095 bytes (PATH_MAX), and its NUL.
inline constexpr std::size_t file_name_size = 4096;

inline constexpr const char default_extension[] = ".pcx";

// Fills `file_name` with the name and its NUL. False when the name does not
// fit: `file_name` then holds its start and "...", for the message.
bool build_file_name(const CommandTail& tail, std::array<char, file_name_size>& file_name);

// A name of nothing but blanks, or nothing at all, names no file.
bool names_no_file(const char* file_name);

// Adds ".pcx" when there is room for it; false when there is not.
bool add_default_extension(std::array<char, file_name_size>& file_name);

}  // namespace quillmar
