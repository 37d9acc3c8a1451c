// The page's JavaScript, as the browser host calls it. Those marked "waits"
// give the browser back its thread until their answer comes (the page's
// promises, through Asyncify), so that the program's plain calls can wait
// for a key or a file without blocking the page.
#pragma once

#include <cstdint>

extern "C" {

// Files: the picture the person opened on the page, by the handle the
// browser gave for it. Each gives the count or 0, or minus an errno.
int page_open(int for_writing);                                        // waits
int page_identify(double* size_and_time);                              // waits: size, ms since 1970
int page_read(double position, std::uint8_t* buffer, int count);       // waits
int page_write(double position, const std::uint8_t* data, int count);  // waits
int page_commit();
// The errno values the files answer with, by the browser's exception name,
// as JSON: {"NotFoundError": ENOENT, ...}.
void page_error_numbers_are(const char* json);

// The screen: a 640x350 frame of RGBA pixels, and the next thing the person
// does: {1, usage, modifiers, layout character, typed character} for a key,
// {2, x, y} for a click on screen pixel x, y, {3, x, y, notches, sideways}
// for a turn of the wheel (or a drag of two fingers) over it, notches up
// or left counted positive.
void page_show_frame(const std::uint8_t* rgba);
void page_wait_input(std::int32_t* event);                              // waits
void page_picture_mode(int on);
// The title as the desktop window has it, split around the file's name;
// whether the palette was edited, and whether a value is being typed (when
// Esc only takes its first digit back).
void page_status(const char* before_name, const char* name, const char* after_name, int edited,
                 int typing_value);
// The clipboard: Ctrl+C's text written to the system's clipboard (1, or 0
// when the browser refused); and the text the person pasted with the key
// the program is handling, cut to `capacity` with its NUL: its length, or
// -1 when that key came with no text.
int page_copy_text(const char* text);                                   // waits
int page_paste_text(char* text, int capacity);
// A line for the person: an error line (0), a message to read (1), the keys (2).
void page_message(const char* text, int kind);
}
