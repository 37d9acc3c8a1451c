// One line of error text for the user, built in a fixed buffer (the program
// allocates nothing) and printed once the display is back to normal.
#pragma once

#include <array>
#include <cstddef>

#include "driver/file_name.h"
#include "platform/fault.h"

namespace quillmar {

class ErrorLine {
public:
    bool empty() const { return text_[0] == '\0'; }
    const char* text() const { return text_.data(); }

    // "quillmar: " + what + " " + name + ": " + reason + note, where the name's
    // control characters are shown as \xHH so that the line stays one line.
    void set(const char* what, const char* name, const char* reason, const char* note = "");
    void set_fault(const char* what, const char* name, const Fault& fault, const char* note = "") {
        set(what, name, fault.text(), note);
    }
    // "quillmar: " + text; more may be added after it.
    void set_plain(const char* text);
    // The screen could not be shown: the line that says how to do without one.
    void set_no_screen(const Fault& fault) {
        set_plain("cannot open a window: ");
        append(fault.text());
        append(" (set QUILLMAR_DISPLAY=headless to run without one)");
    }
    void append(const char* text);

private:
    void append_name(const char* name);

    // Room for the longest name with every byte shown as \xHH, and the rest.
    std::array<char, 4 * file_name_size + 512> text_{};
    std::size_t length_ = 0;
};

}  // namespace quillmar
