#include "platform/dos_services.h"

#include <cstring>

namespace quillmar {

CommandTail build_command_tail(const std::vector<std::string>& arguments) {
    CommandTail tail;
    std::size_t length = 0;
    for (const std::string& argument : arguments) {
        if (length + 1 + argument.size() > command_tail_capacity) {
            tail.overlong = true;
            break;
        }
        tail.text[length++] = ' ';
        std::memcpy(tail.text.data() + length, argument.data(), argument.size());
        length += argument.size();
    }
    if (tail.overlong) length = 0;
    tail.length = static_cast<std::uint8_t>(length);
    tail.text[length] = '\r';
    return tail;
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
