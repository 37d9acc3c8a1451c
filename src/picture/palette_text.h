// A picture's palette as text, the way people move palettes between tools:
// QUILLMAR's own listing, a GIMP palette (.gpl), a JASC palette (.pal), one
// RRGGBB a line, or JSON. Written into a buffer of the caller's; nothing is
// allocated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "picture/palette_value.h"

namespace quillmar {

enum class PaletteFormat { text, gpl, pal, hex, json };

// The format a --format=NAME names; false for a name that is none of them.
bool palette_format_named(std::string_view name, PaletteFormat& format);

// Text built a piece at a time into a fixed buffer; what does not fit is
// left off, and `full` tells it.
class PaletteTextBuffer {
public:
    void append(std::string_view text);
    void append_number(unsigned value, int width = 0);
    void append_hex(unsigned value, int digits);
    // `text` inside a JSON string: quotes, backslashes and controls escaped.
    void append_json_string(std::string_view text);
    std::string_view text() const { return {bytes_.data(), length_}; }
    bool full() const { return full_; }
    void clear() { length_ = 0; full_ = false; }

private:
    std::array<char, 8192> bytes_{};
    std::size_t length_ = 0;
    bool full_ = false;
};

// What is printed of one picture: its name (printable) and palette, and the
// three bytes its colour map holds for each register.
struct PicturePalette {
    std::string_view name;
    PaletteTable palette{};
    std::array<std::array<std::uint8_t, 3>, 16> colormap{};
};

// One picture's palette in `format`. In text and JSON `among_several` heads
// it with its name: the text listing with a "NAME:" line, JSON as a member
// "NAME": of the object the caller opens and closes, `first` telling whether
// a comma goes before it.
void write_palette(const PicturePalette& picture, PaletteFormat format, bool among_several, bool first,
                   PaletteTextBuffer& out);

}  // namespace quillmar
