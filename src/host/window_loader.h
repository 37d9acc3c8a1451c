// The SDL window lives in a module of its own, loaded only when a window is
// wanted, so that a headless run never loads SDL. The build puts it beside
// the program; an installation puts it in the library directory.
#pragma once

#include "host/window/window_module.h"
#include "machine/fault.h"

namespace quillmar {

inline constexpr const char* window_module_name = "quillmar-window.so";
inline constexpr const char* window_module_entry = "quillmar_window_calls";

// The loaded module's calls; null, with the reason in `fault`, when there is
// no module to load, or it cannot be loaded, or it is of another layout.
const QuillmarWindowCalls* load_window_module(Fault& fault);

}  // namespace quillmar
