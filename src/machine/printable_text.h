// Text from outside the program (file names, settings, the system's and the
// libraries' messages) as it may be printed on a terminal or put in a window's
// title: a control character could move the cursor, change the title or end
// the line, and bytes that are not UTF-8 make a title that no desktop shows.
// Each such byte is shown as \xHH instead: the C0 controls, DEL, the C1
// controls (80h-9Fh raw or as UTF-8), and every byte of what is not valid
// UTF-8. Any other text, accented letters included, is kept as it is, so
// that what comes out is always valid UTF-8. The lines printed through DOS
// and the window's titles show outside text this one way; all of it is in
// this header, so that the window module has it without a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace quillmar {

// Appends the printable form of `text` after the first `length` bytes of
// `buffer` and ends it with a NUL; the length is below the buffer's size. A
// character that does not fit is left off with all that follows, so that no
// \xHH and no UTF-8 sequence is ever cut. Gives the new length.
inline std::size_t append_printable(std::span<char> buffer, std::size_t length, std::string_view text);

// The same for code that holds its text in strings.
inline std::string printable(std::string_view text);
// The same for a text of several lines, kept as lines: for a dialog.
inline std::string printable_lines(std::string_view text);

// How the text is read, for the two above.
namespace printable_detail {

inline std::uint8_t byte_at(std::string_view text, std::size_t at) { return static_cast<std::uint8_t>(text[at]); }

inline bool continues_in(std::string_view text, std::size_t at, std::uint8_t low, std::uint8_t high) {
    return at < text.size() && byte_at(text, at) >= low && byte_at(text, at) <= high;
}

// The length of the valid UTF-8 sequence at `at`, or 0. The ranges of the
// second byte leave out overlong forms, the surrogates and what lies above
// U+10FFFF.
inline std::size_t sequence_length(std::string_view text, std::size_t at) {
    const std::uint8_t lead = byte_at(text, at);
    std::uint8_t low = 0x80, high = 0xBF;
    std::size_t length = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (!continues_in(text, at + 1, low, high)) return 0;
    for (std::size_t next = 2; next < length; ++next) {
        if (!continues_in(text, at + next, 0x80, 0xBF)) return 0;
    }
    return length;
}

}  // namespace printable_detail

inline std::size_t append_printable(std::span<char> buffer, std::size_t length, std::string_view text) {
    using namespace printable_detail;
    static constexpr char hex_digits[] = "0123456789abcdef";
    std::size_t at = 0;
    while (at < text.size()) {
        // A run of printable ASCII, most names whole, is copied as it is:
        // working out each byte's sequence cost a batch of ten thousand
        // names more than all of its listing.
        std::size_t plain = at;
        while (plain < text.size() && byte_at(text, plain) >= 0x20 && byte_at(text, plain) < 0x7F) ++plain;
        if (plain > at) {
            const std::size_t room = buffer.size() - 1 - length;
            const std::size_t copied = plain - at < room ? plain - at : room;
            std::memcpy(buffer.data() + length, text.data() + at, copied);
            length += copied;
            at += copied;
            if (at < plain) break;
            continue;
        }
        std::size_t taken = sequence_length(text, at);
        const std::uint8_t lead = byte_at(text, at);
        bool escaped = taken == 0 || lead < 0x20 || lead == 0x7F;
        // U+0080 to U+009F, the C1 controls in UTF-8.
        if (taken == 2 && lead == 0xC2 && byte_at(text, at + 1) <= 0x9F) escaped = true;
        if (taken == 0) taken = 1;
        const std::size_t shown = escaped ? 4 * taken : taken;
        if (length + shown >= buffer.size()) break;
        for (std::size_t i = 0; i < taken; ++i) {
            const std::uint8_t byte = byte_at(text, at + i);
            if (escaped) {
                buffer[length++] = '\\';
                buffer[length++] = 'x';
                buffer[length++] = hex_digits[byte >> 4];
                buffer[length++] = hex_digits[byte & 0x0F];
            } else {
                buffer[length++] = static_cast<char>(byte);
            }
        }
        at += taken;
    }
    buffer[length] = '\0';
    return length;
}

inline std::string printable(std::string_view text) {
    std::string shown(4 * text.size() + 1, '\0');
    shown.resize(append_printable(shown, 0, text));
    return shown;
}

inline std::string printable_lines(std::string_view text) {
    std::string shown;
    for (;;) {
        const std::size_t end = text.find('\n');
        shown += printable(text.substr(0, end));
        if (end == std::string_view::npos) return shown;
        shown += '\n';
        text.remove_prefix(end + 1);
    }
}

}  // namespace quillmar
