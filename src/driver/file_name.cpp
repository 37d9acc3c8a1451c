/*
 * Turns the command tail into a NUL-terminated name in a fixed array, and tests or extends that
 * name in place.
 */
#include "driver/file_name.h"

#include <algorithm>
#include <cstring>

namespace quillmar {

namespace {

constexpr const char cut_mark[] = "...";

}  // namespace

bool build_file_name(const CommandTail& tail, std::array<char, file_name_size>& file_name) {
    file_name.fill('\0');
    // Skips the blank kept before the first argument; an empty tail has none, and subtracting 1
    // from its length would wrap around.
    const std::size_t start = tail.length > 0 ? 1 : 0;
    const std::size_t length = tail.length - start;
    if (length < file_name_size && !tail.cut) {
        std::memcpy(file_name.data(), tail.text.data() + start, length);
        return true;
    }
    // The mark's size counts its NUL, 4 bytes in all, so at most 4,092 bytes of the name are kept
    // before it.
    const std::size_t shown = std::min(length, file_name_size - sizeof cut_mark);
    std::memcpy(file_name.data(), tail.text.data() + start, shown);
    std::memcpy(file_name.data() + shown, cut_mark, sizeof cut_mark);
    return false;
}

bool names_no_file(const char* file_name) {
    while (*file_name == ' ') ++file_name;
    return *file_name == '\0';
}

bool add_default_extension(std::array<char, file_name_size>& file_name) {
    const std::size_t length = std::strlen(file_name.data());
    // A name of 4,091 bytes still takes the extension, giving 4,095 and the NUL; one of 4,092 is
    // refused unchanged.
    if (length + std::strlen(default_extension) >= file_name_size) return false;
    std::strcpy(file_name.data() + length, default_extension);
    return true;
}

}  // namespace quillmar
