#include "batch/palette_text.h"

#include <cstring>

#include "machine/printable_text.h"
#include "machine/rgb.h"

namespace quillmar {

namespace {

struct NamedFormat {
    std::string_view name;
    PaletteFormat format;
};

constexpr NamedFormat named_formats[] = {
    {"text", PaletteFormat::text}, {"gpl", PaletteFormat::gpl}, {"pal", PaletteFormat::pal},
    {"hex", PaletteFormat::hex},   {"json", PaletteFormat::json},
};

// Text of a known, short length, made a piece at a time at compile time:
// what each format prints of each of the 64 register values.
struct ValueText {
    std::array<char, 64> bytes{};
    std::size_t length = 0;

    constexpr void add(char c) { bytes[length++] = c; }
    constexpr void add(std::string_view text) {
        for (const char c : text) add(c);
    }
    // Decimal, right-aligned in `width` with blanks.
    constexpr void add_number(unsigned value, std::size_t width = 0) {
        char digits[10] = {};
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        for (std::size_t pad = count; pad < width; ++pad) add(' ');
        while (count > 0) add(digits[--count]);
    }
    constexpr void add_hex(unsigned value) {
        add(hex_digits[value >> 4]);
        add(hex_digits[value & 0x0F]);
    }
    // The register's bits as the grid shows them, rows r g b R G B.
    constexpr void add_bits(unsigned value) {
        for (int row = 0; row < 6; ++row) add((value >> (5 - row)) & 1 ? '1' : '0');
    }
    constexpr void add_rgb_hex(Rgb colour) {
        add_hex(colour.red);
        add_hex(colour.green);
        add_hex(colour.blue);
    }
    static constexpr char hex_digits[] = "0123456789ABCDEF";
};

using ValueTexts = std::array<ValueText, 64>;
template <typename Make>
constexpr ValueTexts make_value_texts(Make make) {
    ValueTexts texts{};
    for (unsigned value = 0; value < texts.size(); ++value) {
        make(texts[value], value, palette_rgb(static_cast<PaletteValue>(value)));
    }
    return texts;
}

// " 2Ah 101010 #AA55AA\n", after the register's letter.
constexpr ValueTexts listing_lines = make_value_texts([](ValueText& text, unsigned value, Rgb shown) {
    text.add(' ');
    text.add_hex(value);
    text.add("h ");
    text.add_bits(value);
    text.add(" #");
    text.add_rgb_hex(shown);
    text.add('\n');
});
// "170  85 170\t", before the letter, and " 2Ah\n" after it.
constexpr ValueTexts gpl_colours = make_value_texts([](ValueText& text, unsigned, Rgb shown) {
    text.add_number(shown.red, 3);
    text.add(' ');
    text.add_number(shown.green, 3);
    text.add(' ');
    text.add_number(shown.blue, 3);
    text.add('\t');
});
constexpr ValueTexts gpl_numbers = make_value_texts([](ValueText& text, unsigned value, Rgb) {
    text.add(' ');
    text.add_hex(value);
    text.add("h\n");
});
constexpr ValueTexts pal_lines = make_value_texts([](ValueText& text, unsigned, Rgb shown) {
    text.add_number(shown.red);
    text.add(' ');
    text.add_number(shown.green);
    text.add(' ');
    text.add_number(shown.blue);
    text.add("\r\n");
});
constexpr ValueTexts hex_lines = make_value_texts([](ValueText& text, unsigned, Rgb shown) {
    text.add_rgb_hex(shown);
    text.add('\n');
});
// `", "number": 42, "bits": "101010", "colour": "#AA55AA"`, after the letter.
constexpr ValueTexts json_texts = make_value_texts([](ValueText& text, unsigned value, Rgb shown) {
    text.add("\", \"number\": ");
    text.add_number(value);
    text.add(", \"bits\": \"");
    text.add_bits(value);
    text.add("\", \"colour\": \"#");
    text.add_rgb_hex(shown);
    text.add('"');
});

// The file's bytes for a register are on the EGA's levels when they are the
// very bytes the EGA shows (00h, 55h, AAh, FFh).
constexpr std::array<std::array<std::uint8_t, 3>, 64> shown_levels = [] {
    std::array<std::array<std::uint8_t, 3>, 64> levels{};
    for (unsigned value = 0; value < levels.size(); ++value) {
        const Rgb shown = palette_rgb(static_cast<PaletteValue>(value));
        levels[value] = {shown.red, shown.green, shown.blue};
    }
    return levels;
}();
bool on_the_levels(const std::array<std::uint8_t, 3>& bytes, PaletteValue value) {
    return bytes == shown_levels[value & 0x3F];
}

// One picture's 16 register lines, written in place in the buffer through a
// cursor the compiler keeps in a register. The longest line is JSON's, 112
// bytes with the file's own bytes, and a value's text is copied whole, all
// its 64 bytes, what lies past its length written over by what follows.
constexpr std::size_t register_lines_room = 16 * 128;
class RegisterLines {
public:
    explicit RegisterLines(char* start) : at_(start) {}
    void put(char c) { *at_++ = c; }
    void put(std::string_view text) {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void put(const ValueText& text) {
        std::memcpy(at_, text.bytes.data(), sizeof text.bytes);
        at_ += text.length;
    }
    // Cuts off the last `count` bytes, for what goes before a line's end.
    void back(std::size_t count) { at_ -= count; }
    void put_hex(std::uint8_t value) {
        put(ValueText::hex_digits[value >> 4]);
        put(ValueText::hex_digits[value & 0x0F]);
    }
    void put_number(std::uint8_t value) {
        if (value >= 100) put(static_cast<char>('0' + value / 100));
        if (value >= 10) put(static_cast<char>('0' + value / 10 % 10));
        put(static_cast<char>('0' + value % 10));
    }
    const char* end() const { return at_; }

private:
    char* at_;
};

char register_letter(std::size_t i) { return static_cast<char>('a' + i); }

void write_text(const PicturePalette& picture, bool among_several, PaletteTextBuffer& out) {
    if (among_several) {
        out.append(picture.name);
        out.append(":\n");
    }
    if (picture.no_palette) out.append("no palette in the file: the default shown\n");
    char* const room = out.room_for(register_lines_room);
    if (room == nullptr) return;
    RegisterLines lines(room);
    for (std::size_t i = 0; i < 16; ++i) {
        const PaletteValue value = picture.palette[i];
        lines.put(register_letter(i));
        lines.put(listing_lines[value & 0x3F]);
        if (!on_the_levels(picture.colormap[i], value)) {
            lines.back(1);
            lines.put(" (the file holds ");
            for (std::size_t c = 0; c < 3; ++c) {
                if (c > 0) lines.put(' ');
                lines.put_hex(picture.colormap[i][c]);
                lines.put('h');
            }
            lines.put(")\n");
        }
    }
    out.written_to(lines.end());
}

void write_gpl(const PicturePalette& picture, PaletteTextBuffer& out) {
    out.append("GIMP Palette\nName: ");
    out.append(picture.name);
    out.append("\nColumns: 16\n#\n");
    char* const room = out.room_for(register_lines_room);
    if (room == nullptr) return;
    RegisterLines lines(room);
    for (std::size_t i = 0; i < 16; ++i) {
        const PaletteValue value = picture.palette[i] & 0x3F;
        lines.put(gpl_colours[value]);
        lines.put(register_letter(i));
        lines.put(gpl_numbers[value]);
    }
    out.written_to(lines.end());
}

// A line a register, each from the table of the values' lines.
void write_lines(const PicturePalette& picture, const ValueTexts& table, PaletteTextBuffer& out) {
    char* const room = out.room_for(register_lines_room);
    if (room == nullptr) return;
    RegisterLines lines(room);
    for (const PaletteValue value : picture.palette) lines.put(table[value & 0x3F]);
    out.written_to(lines.end());
}

// As Paint Shop Pro writes them, with CR LF line ends.
void write_pal(const PicturePalette& picture, PaletteTextBuffer& out) {
    out.append("JASC-PAL\r\n0100\r\n16\r\n");
    write_lines(picture, pal_lines, out);
}

void write_hex(const PicturePalette& picture, PaletteTextBuffer& out) { write_lines(picture, hex_lines, out); }

void write_json(const PicturePalette& picture, bool among_several, bool first, PaletteTextBuffer& out) {
    if (among_several) {
        out.append(first ? "\n  " : ",\n  ");
        out.append_json_string(picture.name);
        out.append(": ");
    }
    char* const room = out.room_for(register_lines_room);
    if (room == nullptr) return;
    RegisterLines lines(room);
    lines.put('[');
    for (std::size_t i = 0; i < 16; ++i) {
        const PaletteValue value = picture.palette[i];
        // Entries one step in from their bracket: under a picture's name,
        // the bracket itself is one step in.
        if (i > 0) lines.put(',');
        lines.put(among_several ? "\n    {\"register\": \"" : "\n  {\"register\": \"");
        lines.put(register_letter(i));
        lines.put(json_texts[value & 0x3F]);
        if (!on_the_levels(picture.colormap[i], value)) {
            lines.put(", \"file_bytes\": [");
            for (std::size_t c = 0; c < 3; ++c) {
                if (c > 0) lines.put(", ");
                lines.put_number(picture.colormap[i][c]);
            }
            lines.put(']');
        }
        lines.put('}');
    }
    lines.put(among_several ? "\n  ]" : "\n]\n");
    out.written_to(lines.end());
}

}  // namespace

bool palette_format_named(std::string_view name, PaletteFormat& format) {
    for (const NamedFormat& named : named_formats) {
        if (named.name == name) {
            format = named.format;
            return true;
        }
    }
    return false;
}

void PaletteTextBuffer::append_printable(std::string_view text) {
    // Each byte takes four at most, and the printable form ends with a NUL,
    // which is not kept: with room for that, nothing is cut.
    if (4 * text.size() >= room()) {
        full_ = true;
        return;
    }
    length_ = quillmar::append_printable(bytes_, length_, text);
}

void PaletteTextBuffer::append_number(unsigned value, int width) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && count < 11);
    char text[24];
    int length = 0;
    for (int pad = count; pad < width && length < 12; ++pad) text[length++] = ' ';
    while (count > 0) text[length++] = digits[--count];
    append({text, static_cast<std::size_t>(length)});
}

void PaletteTextBuffer::append_hex(unsigned value, int digits) {
    static constexpr char hex_digits[] = "0123456789ABCDEF";
    char text[8];
    for (int i = 0; i < digits && i < 8; ++i) text[i] = hex_digits[(value >> (4 * (digits - 1 - i))) & 0x0F];
    append({text, static_cast<std::size_t>(digits)});
}

void PaletteTextBuffer::append_json_string(std::string_view text) {
    append("\"");
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            const char escaped[2] = {'\\', c};
            append({escaped, 2});
        } else if (static_cast<unsigned char>(c) < 0x20) {
            append("\\u00");
            append_hex(static_cast<unsigned char>(c), 2);
        } else {
            append({&c, 1});
        }
    }
    append("\"");
}

void write_palette(const PicturePalette& picture, PaletteFormat format, bool among_several, bool first,
                   PaletteTextBuffer& out) {
    switch (format) {
    case PaletteFormat::text: write_text(picture, among_several, out); break;
    case PaletteFormat::gpl: write_gpl(picture, out); break;
    case PaletteFormat::pal: write_pal(picture, out); break;
    case PaletteFormat::hex: write_hex(picture, out); break;
    case PaletteFormat::json: write_json(picture, among_several, first, out); break;
    }
}

}  // namespace quillmar
