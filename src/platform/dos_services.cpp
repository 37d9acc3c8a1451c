/*
 * Packs arguments into a DOS command tail and serves file opening, text output and error lines.
 * Both output methods flush at once, so text appears without waiting for a full buffer.
 */
#include "platform/dos_services.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quillmar {

// The arguments "a" and "bc" give " a bc" and a length of 5; the closing carriage return isn't
// counted.
CommandTail build_command_tail(const std::vector<std::string>& arguments) {
    CommandTail tail;
    std::size_t length = 0;
    for (const std::string& argument : arguments) {
        // Tested before the space is added, so the subtraction below can't wrap.
        if (length == command_tail_capacity) {
            tail.cut = true;
            break;
        }
        tail.text[length++] = ' ';
        const std::size_t taken = std::min(argument.size(), command_tail_capacity - length);
        std::memcpy(tail.text.data() + length, argument.data(), taken);
        length += taken;
        if (taken < argument.size()) {
            tail.cut = true;
            break;
        }
    }
    tail.length = static_cast<std::uint16_t>(length);
    // At full length this index equals command_tail_capacity, so text needs one element beyond it.
    tail.text[length] = '\r';
    return tail;
}

OpenResult DosServices::open_file(const char* name) {
    OpenResult opened = files_.open(name, FileAccess::read_write);
    const int refusal = opened.fault.os_error;
    // Only refused access is retried; a missing file keeps its first fault.
    if (refusal == EACCES || refusal == EPERM || refusal == EROFS) {
        opened = files_.open(name, FileAccess::read_only);
    }
    if (!opened.fault) front_end_.file_opened(name, opened.read_only);
    return opened;
}

void DosServices::print_text(const char* dollar_terminated) {
    const char* end = std::strchr(dollar_terminated, '$');
    const std::size_t length = end ? static_cast<std::size_t>(end - dollar_terminated)
                                   : std::strlen(dollar_terminated);
    std::fwrite(dollar_terminated, 1, length, standard_output_);
    std::fflush(standard_output_);
}

void DosServices::report_error(const char* line) {
    std::fputs(line, standard_error_);
    std::fputc('\n', standard_error_);
    std::fflush(standard_error_);
}

}  // namespace quillmar
