// A picture's palette as text, the way people move palettes between tools:
// QUILLMAR's own listing, a GIMP palette (.gpl), a JASC palette (.pal), one
// RRGGBB a line, or JSON. Written into a buffer of the caller's; nothing is
// allocated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "picture/palette_value.h"

namespace quillmar {

enum class PaletteFormat { text, gpl, pal, hex, json };

// The format a --format=NAME names; false for a name that is none of them.
bool palette_format_named(std::string_view name, PaletteFormat& format);

// Text built a piece at a time into a fixed buffer; what does not fit is
// left off, and `full` tells it. A batch gathers the text of many pictures in
// one and sends it when `room` runs low.
class PaletteTextBuffer {
public:
    void append(std::string_view text) {
        if (text.size() > bytes_.size() - length_) {
            full_ = true;
            return;
        }
        std::memcpy(bytes_.data() + length_, text.data(), text.size());
        length_ += text.size();
    }
    void append_number(unsigned value, int width = 0);
    void append_hex(unsigned value, int digits);
    // `text` inside a JSON string: quotes, backslashes and controls escaped.
    void append_json_string(std::string_view text);
    // Text from outside (a file name), with its control bytes shown as \xHH.
    void append_printable(std::string_view text);
    // Text written in place, a byte at a time, without a check of the room
    // for each: room for `most` bytes from the pointer given, or null (and
    // full) when there is not so much; `written_to` then says where the
    // text ends.
    char* room_for(std::size_t most) {
        if (most > room()) {
            full_ = true;
            return nullptr;
        }
        return bytes_.data() + length_;
    }
    void written_to(const char* end) { length_ = static_cast<std::size_t>(end - bytes_.data()); }
    std::string_view text() const { return {bytes_.data(), length_}; }
    std::size_t room() const { return bytes_.size() - length_; }
    static constexpr std::size_t capacity = 65536;
    bool full() const { return full_; }
    void clear() { length_ = 0; full_ = false; }

private:
    // Not cleared: only the first `length_` bytes are ever read.
    std::array<char, capacity> bytes_;
    std::size_t length_ = 0;
    bool full_ = false;
};

// What is printed of one picture: its name (printable) and palette, and the
// three bytes its colour map holds for each register; for a file with no
// palette, the default one the editor shows.
struct PicturePalette {
    std::string_view name;
    PaletteTable palette{};
    std::array<std::array<std::uint8_t, 3>, 16> colormap{};
    bool no_palette = false;
};

// One picture's palette in `format`. In text and JSON `among_several` heads
// it with its name: the text listing with a "NAME:" line, JSON as a member
// "NAME": of the object the caller opens and closes, `first` telling whether
// a comma goes before it.
void write_palette(const PicturePalette& picture, PaletteFormat format, bool among_several, bool first,
                   PaletteTextBuffer& out);

}  // namespace quillmar
