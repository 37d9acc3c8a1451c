// A failure of the emulated PC's services, handed up as a value for the
// program's driver to tell the user. No fault is the default.
#pragma once

#include <cstring>

namespace quillmar {

struct Fault {
    int os_error = 0;               // errno of the failing call, or 0
    const char* reason = nullptr;   // a fixed text when there is no errno

    static Fault from_errno(int error) { return Fault{error != 0 ? error : -1, nullptr}; }
    static Fault because(const char* text) { return Fault{0, text}; }

    explicit operator bool() const { return os_error != 0 || reason != nullptr; }
    const char* text() const {
        if (reason != nullptr) return reason;
        return os_error > 0 ? std::strerror(os_error) : "unknown error";
    }
};

}  // namespace quillmar
