#include "driver/error_line.h"

#include <cstdio>

namespace quillmar {

void ErrorLine::append(const char* text) {
    while (*text != '\0' && length_ + 1 < text_.size()) text_[length_++] = *text++;
    text_[length_] = '\0';
}

void ErrorLine::append_name(const char* name) {
    for (; *name != '\0'; ++name) {
        const auto byte = static_cast<unsigned char>(*name);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            append(escaped);
        } else {
            const char plain[2] = {*name, '\0'};
            append(plain);
        }
    }
}

void ErrorLine::set(const char* what, const char* name, const char* reason, const char* note) {
    length_ = 0;
    append("quillmar: ");
    append(what);
    append(" ");
    append_name(name);
    append(": ");
    append(reason);
    append(note);
}

void ErrorLine::set_plain(const char* text) {
    length_ = 0;
    append("quillmar: ");
    append(text);
}

}  // namespace quillmar
