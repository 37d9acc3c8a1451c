/*
 * Builds the line by appending at length_. Setting a line starts it afresh, so one object can
 * serve many pictures, while the choice to quote names lasts from one line to the next.
 */
#include "driver/error_line.h"

#include <cstring>

#include "machine/printable_text.h"

namespace quillmar {

// Stops one byte short of the array's end to keep room for the NUL; text that does not fit is
// dropped.
void ErrorLine::append(const char* text) {
    while (*text != '\0' && length_ + 1 < text_.size()) text_[length_++] = *text++;
    text_[length_] = '\0';
}

void ErrorLine::append_outside(const char* text) { length_ = append_printable(text_, length_, text); }

void ErrorLine::append_name(const char* name) {
    const std::size_t length = std::strlen(name);
    // The length is tested before the last character, as an empty name has none to look at.
    const bool quoted = quote_names_ || length == 0 || name[0] == ' ' || name[length - 1] == ' ';
    if (quoted) append("\"");
    append_outside(name);
    if (quoted) append("\"");
}

void ErrorLine::set(const char* what, const char* name, const char* reason, const char* note) {
    length_ = 0;
    append("quillmar: ");
    append(what);
    append(" ");
    append_name(name);
    append(": ");
    append_outside(reason);
    append(note);
}

void ErrorLine::set_plain(const char* text) {
    length_ = 0;
    append("quillmar: ");
    append(text);
}

}  // namespace quillmar
