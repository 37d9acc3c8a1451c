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

// The register's bits as the grid shows them, rows r g b R G B.
void append_bits(PaletteTextBuffer& out, PaletteValue value) {
    char bits[7] = {};
    for (int row = 0; row < 6; ++row) bits[row] = (value >> (5 - row)) & 1 ? '1' : '0';
    out.append(bits);
}

void append_rgb_hex(PaletteTextBuffer& out, Rgb colour) {
    out.append_hex(colour.red, 2);
    out.append_hex(colour.green, 2);
    out.append_hex(colour.blue, 2);
}

// The file's bytes for a register are on the EGA's levels when they are the
// very bytes the EGA shows (00h, 55h, AAh, FFh).
bool on_the_levels(const std::array<std::uint8_t, 3>& bytes, Rgb shown) {
    return bytes[0] == shown.red && bytes[1] == shown.green && bytes[2] == shown.blue;
}

// What the listing says of each of the 64 values, "2Ah 101010 #AA55AA",
// made once at compile time: a listing of ten thousand pictures is mostly
// these.
constexpr std::size_t value_text_length = 18;
using ValueTexts = std::array<std::array<char, value_text_length>, 64>;
constexpr ValueTexts make_value_texts() {
    constexpr char hex_digits[] = "0123456789ABCDEF";
    ValueTexts texts{};
    for (std::size_t value = 0; value < texts.size(); ++value) {
        std::array<char, value_text_length>& text = texts[value];
        const Rgb shown = palette_rgb(static_cast<PaletteValue>(value));
        const std::uint8_t levels[3] = {shown.red, shown.green, shown.blue};
        text[0] = hex_digits[value >> 4];
        text[1] = hex_digits[value & 0x0F];
        text[2] = 'h';
        text[3] = ' ';
        for (std::size_t row = 0; row < 6; ++row) text[4 + row] = (value >> (5 - row)) & 1 ? '1' : '0';
        text[10] = ' ';
        text[11] = '#';
        for (std::size_t c = 0; c < 3; ++c) {
            text[12 + 2 * c] = hex_digits[levels[c] >> 4];
            text[13 + 2 * c] = hex_digits[levels[c] & 0x0F];
        }
    }
    return texts;
}
constexpr ValueTexts value_texts = make_value_texts();

void write_text(const PicturePalette& picture, bool among_several, PaletteTextBuffer& out) {
    if (among_several) {
        out.append(picture.name);
        out.append(":\n");
    }
    if (picture.no_palette) out.append("no palette in the file: the default shown\n");
    for (std::size_t i = 0; i < 16; ++i) {
        const PaletteValue value = picture.palette[i];
        const Rgb shown = palette_rgb(value);
        const char letter[2] = {static_cast<char>('a' + i), ' '};
        out.append({letter, 2});
        out.append({value_texts[value & 0x3F].data(), value_text_length});
        if (!on_the_levels(picture.colormap[i], shown)) {
            out.append(" (the file holds ");
            for (int c = 0; c < 3; ++c) {
                if (c > 0) out.append(" ");
                out.append_hex(picture.colormap[i][static_cast<std::size_t>(c)], 2);
                out.append("h");
            }
            out.append(")");
        }
        out.append("\n");
    }
}

void write_gpl(const PicturePalette& picture, PaletteTextBuffer& out) {
    out.append("GIMP Palette\nName: ");
    out.append(picture.name);
    out.append("\nColumns: 16\n#\n");
    for (std::size_t i = 0; i < 16; ++i) {
        const Rgb shown = palette_rgb(picture.palette[i]);
        out.append_number(shown.red, 3);
        out.append(" ");
        out.append_number(shown.green, 3);
        out.append(" ");
        out.append_number(shown.blue, 3);
        out.append("\t");
        const char letter[2] = {static_cast<char>('a' + i), '\0'};
        out.append(letter);
        out.append(" ");
        out.append_hex(picture.palette[i], 2);
        out.append("h\n");
    }
}

// As Paint Shop Pro writes them, with CR LF line ends.
void write_pal(const PicturePalette& picture, PaletteTextBuffer& out) {
    out.append("JASC-PAL\r\n0100\r\n16\r\n");
    for (std::size_t i = 0; i < 16; ++i) {
        const Rgb shown = palette_rgb(picture.palette[i]);
        out.append_number(shown.red);
        out.append(" ");
        out.append_number(shown.green);
        out.append(" ");
        out.append_number(shown.blue);
        out.append("\r\n");
    }
}

void write_hex(const PicturePalette& picture, PaletteTextBuffer& out) {
    for (std::size_t i = 0; i < 16; ++i) {
        append_rgb_hex(out, palette_rgb(picture.palette[i]));
        out.append("\n");
    }
}

void write_json(const PicturePalette& picture, bool among_several, bool first, PaletteTextBuffer& out) {
    if (among_several) {
        out.append(first ? "\n  " : ",\n  ");
        out.append_json_string(picture.name);
        out.append(": ");
    }
    out.append("[");
    for (std::size_t i = 0; i < 16; ++i) {
        const PaletteValue value = picture.palette[i];
        const Rgb shown = palette_rgb(value);
        // Entries one step in from their bracket: under a picture's name,
        // the bracket itself is one step in.
        if (i > 0) out.append(",");
        out.append(among_several ? "\n    " : "\n  ");
        const char letter[2] = {static_cast<char>('a' + i), '\0'};
        out.append("{\"register\": \"");
        out.append(letter);
        out.append("\", \"number\": ");
        out.append_number(value);
        out.append(", \"bits\": \"");
        append_bits(out, value);
        out.append("\", \"colour\": \"#");
        append_rgb_hex(out, shown);
        out.append("\"");
        if (!on_the_levels(picture.colormap[i], shown)) {
            out.append(", \"file_bytes\": [");
            for (int c = 0; c < 3; ++c) {
                if (c > 0) out.append(", ");
                out.append_number(picture.colormap[i][static_cast<std::size_t>(c)]);
            }
            out.append("]");
        }
        out.append("}");
    }
    out.append(among_several ? "\n  ]" : "\n]\n");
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
