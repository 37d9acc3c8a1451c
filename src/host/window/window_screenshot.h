// Ctrl+F5's picture of the window: the screen at 4:3 as sharp as the window
// shows it, saved as a PNG in the pictures folder under the picture's name
// and the first free number (pic-1.png, pic-2.png, ...). A file that is there
// already, or a link of that name, is never written to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmar {

// What the screenshot's files are called before their number: the picture's
// name without its folder and its .pcx, or "quillmar" when there is none.
// The program hands the name over printable, so no control character
// reaches the file's name.
std::string screenshot_base_name(std::string_view picture_name);

// Saves the 640x350 RGB frame and says how that went, in words for the
// window's title: where it was saved, or why not and where.
std::string save_window_screenshot(const std::uint8_t* rgb, std::string_view picture_name);

}  // namespace quillmar
