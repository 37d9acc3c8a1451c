// A failure of the emulated PC's services, handed up as a value for the
// program's driver to tell the user. No fault is the default. A fault keeps
// its own copy of its text, so that it can be handed on after whatever made
// the text is gone.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

namespace quillmar {

struct Fault {
    static constexpr std::size_t reason_capacity = 256;   // the text and its NUL

    // No fault needs only its first byte of text cleared: every call of the
    // file layer returns one, and clearing all 256 bytes each time was most
    // of what a batch's calls cost besides the system's work. Only the text
    // up to its NUL is ever read.
    Fault() { reason[0] = '\0'; }
    // A copy takes the text up to its NUL: a result handed up through the
    // layers carries its fault, nearly always none, in every copy.
    Fault(const Fault& other) : os_error(other.os_error) { copy_text(other); }
    Fault& operator=(const Fault& other) {
        os_error = other.os_error;
        copy_text(other);
        return *this;
    }

    int os_error = 0;                           // errno of the failing call, or 0
    std::array<char, reason_capacity> reason;   // the text when there is no errno; longer ones are cut

    static Fault from_errno(int error) {
        Fault fault;
        fault.os_error = error != 0 ? error : -1;
        return fault;
    }
    // An errno that the program acts on, told in words of our own.
    static Fault described(int error, const char* text) {
        Fault fault = because(text);
        fault.os_error = error;
        return fault;
    }
    static Fault because(const char* text) {
        Fault fault;
        if (*text == '\0') text = "unknown error";
        std::size_t length = 0;
        while (text[length] != '\0' && length + 1 < reason_capacity) {
            fault.reason[length] = text[length];
            ++length;
        }
        fault.reason[length] = '\0';
        return fault;
    }

    void copy_text(const Fault& other) {
        std::size_t at = 0;
        while ((reason[at] = other.reason[at]) != '\0') ++at;
    }

    explicit operator bool() const { return os_error != 0 || reason[0] != '\0'; }
    const char* text() const {
        if (reason[0] != '\0') return reason.data();
        return os_error > 0 ? std::strerror(os_error) : "unknown error";
    }
};

}  // namespace quillmar
