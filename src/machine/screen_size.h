// The size of the mode 10h screen, in pixels: what display memory holds and
// what the monitor is sent.
#pragma once

namespace quillmar {

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 350;

}  // namespace quillmar
