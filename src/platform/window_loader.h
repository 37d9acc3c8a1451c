// The SDL window front end lives in a module of its own, loaded only when a
// window is wanted, so that a headless run never loads SDL. The build puts it
// beside the program; an installation puts it in the library directory.
#pragma once

#include <memory>

#include "platform/fault.h"
#include "platform/front_end.h"

namespace quillmar {

// The module's one entry point: a new window front end whose title names the
// program and the file. The window opens when mode 10h is entered.
using CreateWindowFrontEnd = FrontEnd* (*)(const char* title);
inline constexpr const char* window_module_name = "quillmar-window.so";
inline constexpr const char* window_module_entry = "quillmar_create_window_front_end";

std::unique_ptr<FrontEnd> load_window_front_end(const char* title, Fault& fault);

}  // namespace quillmar
