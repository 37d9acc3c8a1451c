// The window's icon: the program's icon at 64x64, as RGBA bytes row by row,
// made at build time by tools/make_icon with the installed icons.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace quillmar {

inline constexpr int window_icon_size = 64;
extern const std::uint8_t window_icon_rgba[window_icon_size * window_icon_size * 4];

// A window whose icon cannot be set still works, so a failure is not reported.
void set_window_icon(SDL_Window* window);

}  // namespace quillmar
