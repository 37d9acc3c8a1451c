// The SDL window front end lives in a module of its own, loaded only when a
// window is wanted, so that a headless run never loads SDL. The build puts it
// beside the program; an installation puts it in the library directory.
#pragma once

#include <memory>
#include <string>

#include "machine/fault.h"
#include "machine/front_end.h"
#include "host/printable_text.h"

namespace quillmar {

// The window's title once DOS has opened the file: the program, the file
// (printable, so that the desktop is handed valid UTF-8 and no control), and
// why the save cannot write to it, if it cannot.
inline std::string window_title(const char* file_name, WriteAccess access) {
    std::string title = "QUILLMAR - " + printable(file_name);
    if (access == WriteAccess::read_only) title += " (read-only)";
    if (access == WriteAccess::in_use) title += " (in use)";
    return title;
}

// The module's one entry point: a new window front end with the title given.
// The window opens when mode 10h is entered.
using CreateWindowFrontEnd = FrontEnd* (*)(const char* title);
inline constexpr const char* window_module_name = "quillmar-window.so";
inline constexpr const char* window_module_entry = "quillmar_create_window_front_end";

std::unique_ptr<FrontEnd> load_window_front_end(const char* title, Fault& fault);

}  // namespace quillmar
