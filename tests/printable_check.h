// Whether text may go to a terminal or a window's title, judged by the C
// library's own UTF-8 decoder: valid UTF-8 with no C0 control, DEL or C1
// control in it.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iconv.h>
#include <string>
#include <vector>

namespace quillmar::testing {

// What is wrong with `text`, or "" when nothing is. The line's newline, when
// `final_newline` allows it, is its one control.
inline std::string unprintable_in(std::string text, bool final_newline = false) {
    if (final_newline && !text.empty() && text.back() == '\n') text.pop_back();
    const iconv_t decoder = iconv_open("UTF-32LE", "UTF-8");
    if (decoder == reinterpret_cast<iconv_t>(-1)) return "no UTF-8 decoder";
    std::vector<char> decoded(4 * text.size() + 4);
    char* in = text.data();
    std::size_t in_left = text.size();
    char* out = decoded.data();
    std::size_t out_left = decoded.size();
    const std::size_t converted = iconv(decoder, &in, &in_left, &out, &out_left);
    iconv_close(decoder);
    if (converted == static_cast<std::size_t>(-1) || in_left != 0) {
        return "not UTF-8 at byte " + std::to_string(in - text.data());
    }
    for (const char* at = decoded.data(); at < out; at += 4) {
        std::uint32_t code = 0;
        for (int i = 3; i >= 0; --i) code = code << 8 | static_cast<std::uint8_t>(at[i]);
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
            char shown[16];
            std::snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(code));
            return std::string("the control ") + shown;
        }
    }
    return "";
}

}  // namespace quillmar::testing
