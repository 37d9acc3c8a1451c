// The window module's face to the program: plain C. The program carries its
// own C++ runtime, linked in for a quick start, and the module uses the
// system's shared one; two runtimes in one process are safe only when no C++
// object, exception or allocation passes between them. So the module hands
// out one table of C functions, everything it makes it frees itself, and no
// exception leaves it.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// A window of the module's; the program only holds it.
struct QuillmarWindow;

struct QuillmarWindowCalls {
    // The table's layout; a module of another layout is not used.
    std::uint32_t version;
    // A window with the title given (valid UTF-8, no control characters);
    // it opens with the first frame. Null when it cannot be made.
    QuillmarWindow* (*create)(const char* title);
    void (*destroy)(QuillmarWindow* window);
    void (*set_title)(QuillmarWindow* window, const char* title);
    // Mode 10h was entered; the window starts afresh.
    void (*entered_graphics_mode)(QuillmarWindow* window);
    // Mode 10h is about to be left: the window closes.
    void (*leaving_graphics_mode)(QuillmarWindow* window);
    // Shows a frame: 640x350 RGB triples, row by row, which stay as they are
    // until the next call that hands a frame over. A frame of a serial shown
    // before is not sent to the screen again.
    void (*show)(QuillmarWindow* window, const std::uint8_t* rgb, std::uint64_t serial);
    // Why the window could not be shown, copied into `text` (NUL-terminated,
    // cut to `capacity`); false when it could.
    bool (*screen_fault)(const QuillmarWindow* window, char* text, std::size_t capacity);
    // Shows a frame and waits for a key typed into the window: the BIOS
    // pair, the scan code in the high byte. Esc once the window is closed.
    // A left click on the picture comes back too: then bit 16 of the result
    // is set and `x`, `y` say which of the 640x350 screen's pixels was
    // clicked, at any size of the window. So does a turn of the wheel over
    // the picture: bit 17 set, bit 18 when it goes sideways, the low 16 bits
    // the notches as a signed number (above 0 away from the person), `x`
    // and `y` the pixel under the mouse.
    std::uint32_t (*wait_input)(QuillmarWindow* window, const std::uint8_t* rgb, std::uint64_t serial,
                                std::int16_t* x, std::int16_t* y);
    // The picture's name (printable), for the names of the window's own
    // screenshots.
    void (*set_picture_name)(QuillmarWindow* window, const char* name);
    // Whether the palette differs from the file's: closing the window then
    // asks whether to save.
    void (*set_unsaved)(QuillmarWindow* window, bool unsaved);
    // A message for the person, in a dialog they close (printable text).
    void (*show_message)(QuillmarWindow* window, const char* title, const char* text);
    // A save refused because another program changed the file (printable
    // text), in a dialog that offers to read the file again: true when the
    // person chose that, false for going on editing.
    bool (*offer_reload)(QuillmarWindow* window, const char* text);
    // SIGINT or SIGTERM when one ended a wait for a key (which gave Esc);
    // else 0.
    int (*quit_signal)(const QuillmarWindow* window);
    // The desktop's clipboard: `text` (printable) put on it, true when it
    // took it; its text copied into `text` (NUL-terminated, cut to
    // `capacity`), false when it holds none.
    bool (*copy_text)(QuillmarWindow* window, const char* text);
    bool (*paste_text)(QuillmarWindow* window, char* text, std::size_t capacity);
    // Whether the program waits for the second digit of a value: Esc then
    // only takes the first back, and asks nothing.
    void (*set_typing_value)(QuillmarWindow* window, bool typing);
};

inline constexpr std::uint32_t quillmar_window_calls_version = 5;
inline constexpr std::uint32_t window_input_click = 1u << 16;
inline constexpr std::uint32_t window_input_wheel = 1u << 17;
inline constexpr std::uint32_t window_input_sideways = 1u << 18;

// The module's one exported symbol.
const QuillmarWindowCalls* quillmar_window_calls(void);
}
