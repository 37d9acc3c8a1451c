// One line of error text for the user, built in a fixed buffer (the program
// allocates nothing) and printed once the display is back to normal.
#pragma once

#include <array>
#include <cstddef>

#include "driver/file_name.h"
#include "machine/fault.h"

namespace quillmar {

class ErrorLine {
public:
    bool empty() const { return text_[0] == '\0'; }
    const char* text() const { return text_.data(); }

    // "quillmar: " + what + " " + name + ": " + reason + note. The name and
    // the reason come from outside: their control characters and bytes that
    // are not UTF-8 are shown as \xHH, so that the line stays one line and
    // does nothing to the terminal. A name that is empty or begins or ends
    // with a blank is shown in double quotes, so that its blanks are seen.
    void set(const char* what, const char* name, const char* reason, const char* note = "");
    void set_fault(const char* what, const char* name, const Fault& fault, const char* note = "") {
        set(what, name, fault.text(), note);
    }
    // "quillmar: " + text; more may be added after it.
    void set_plain(const char* text);
    // The screen could not be shown: the line that says how to do without one.
    void set_no_screen(const Fault& fault) {
        set_plain("cannot open a window: ");
        append_outside(fault.text());
        append(" (set QUILLMAR_DISPLAY=headless to run without one)");
    }
    // The program's own text, as it is.
    void append(const char* text);
    // Text from outside the program, shown printable.
    void append_outside(const char* text);

    // A name, a path or any other text from outside, shown printable and, where
    // its ends would not show, in quotes.
    void append_name(const char* name);
    // From here on every name is shown in quotes: one joined from the words
    // of several arguments, which the quotes show were taken as one name.
    void quote_names() { quote_names_ = true; }

private:

    // Room for the longest name and the longest reason with every byte shown
    // as \xHH, and the program's own words around them.
    std::array<char, 4 * file_name_size + 4 * Fault::reason_capacity + 512> text_{};
    std::size_t length_ = 0;
    bool quote_names_ = false;
};

}  // namespace quillmar
