// Text from outside the program (file names, settings, the system's and the
// libraries' messages) as it may be printed on a terminal or put in a window's
// title: a control character could move the cursor, change the title or end
// the line, and bytes that are not UTF-8 make a title that no desktop shows.
// Each such byte is shown as \xHH instead: the C0 controls, DEL, the C1
// controls (80h-9Fh raw or as UTF-8), and every byte of what is not valid
// UTF-8. Any other text, accented letters included, is kept as it is, so
// that what comes out is always valid UTF-8. The lines printed through DOS
// and the window's title show outside text this one way.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quillmar {

// Appends the printable form of `text` after the first `length` bytes of
// `buffer` and ends it with a NUL; the length is below the buffer's size. A
// character that does not fit is left off with all that follows, so that no
// \xHH and no UTF-8 sequence is ever cut. Gives the new length.
std::size_t append_printable(std::span<char> buffer, std::size_t length, std::string_view text);

// The same for code that holds its text in strings.
std::string printable(std::string_view text);

}  // namespace quillmar
