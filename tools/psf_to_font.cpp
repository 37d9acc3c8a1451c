// Converts Linux console fonts (PSF1 or PSF2, gzip'd or not) with 8x14
// glyphs into the BIOS's 8x14 font table, indexed by code page 437 character
// code through the fonts' Unicode tables. No one console font draws all of
// code page 437, so each character is taken from the first font named that
// draws it.
// The console-setup fonts are public domain ("All console fonts are public
// domain by nature", /usr/share/doc/console-setup-linux/copyright).
//
// Usage: psf_to_font OUTPUT.cpp FONT...
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned glyph_width = 8;
constexpr unsigned glyph_height = 14;
// Console fonts are a few kilobytes; anything this big is not one.
constexpr std::size_t max_font_size = 4u << 20;

// Unicode code point of each code page 437 character; 0 stands for a blank
// cell (code 00h). 00h, 20h and FFh are the blank ones.
constexpr char32_t cp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr bool is_blank(unsigned code) { return code == 0x00 || code == 0x20 || code == 0xFF; }

struct ConsoleFont {
    unsigned glyph_count = 0;
    std::vector<std::uint8_t> bitmaps;  // glyph_height bytes a glyph
    // Code point to glyph, first claim wins; empty when the font has no
    // table. Only the first code point of each glyph's list is kept: that is
    // the character the glyph draws, and the rest are the characters the
    // console shows with it for want of their own (a double line drawn as a
    // single one, a triangle as an arrow).
    std::vector<std::pair<char32_t, unsigned>> unicode;
};

std::optional<std::vector<std::uint8_t>> read_file(const char* path, std::string& error) {
    errno = 0;
    gzFile file = gzopen(path, "rb");
    if (file == nullptr) {
        error = std::string("cannot open ") + path + ": " +
                (errno != 0 ? std::strerror(errno) : "out of memory");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[16384];
    for (;;) {
        const int got = gzread(file, chunk, sizeof chunk);
        if (got < 0) {
            int code = 0;
            error = std::string("cannot read ") + path + ": " + gzerror(file, &code);
            gzclose(file);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > max_font_size) {
            error = std::string(path) + ": too large for a console font";
            gzclose(file);
            return std::nullopt;
        }
    }
    gzclose(file);
    return bytes;
}

std::uint32_t little_endian_32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

bool check_glyph_size(unsigned width, unsigned height, std::string& error) {
    if (width == glyph_width && height == glyph_height) return true;
    error = "glyphs are " + std::to_string(width) + "x" + std::to_string(height) +
            ", the BIOS font needs 8x14";
    return false;
}

// PSF1: 4-byte header (36h 04h, mode, bytes a glyph); 256 glyphs, or 512 with
// mode bit 0; with mode bit 1 or 2 a table of 16-bit little-endian code
// points follows, each glyph's list ended by FFFFh, sequences after FFFEh.
bool parse_psf1(const std::vector<std::uint8_t>& bytes, ConsoleFont& font, std::string& error) {
    const std::uint8_t mode = bytes[2];
    if (!check_glyph_size(glyph_width, bytes[3], error)) return false;
    font.glyph_count = (mode & 0x01) != 0 ? 512 : 256;
    const std::size_t glyph_bytes = static_cast<std::size_t>(font.glyph_count) * glyph_height;
    if (bytes.size() < 4 + glyph_bytes) {
        error = "PSF1 font ends inside its glyphs";
        return false;
    }
    font.bitmaps.assign(bytes.begin() + 4, bytes.begin() + 4 + static_cast<long>(glyph_bytes));
    if ((mode & 0x06) == 0) return true;

    std::size_t at = 4 + glyph_bytes;
    for (unsigned glyph = 0; glyph < font.glyph_count; ++glyph) {
        bool first = true;
        for (;;) {
            if (at + 2 > bytes.size()) {
                error = "PSF1 Unicode table ends before its last glyph";
                return false;
            }
            const char32_t value = bytes[at] | bytes[at + 1] << 8;
            at += 2;
            if (value == 0xFFFF) break;
            if (first && value != 0xFFFE) font.unicode.emplace_back(value, glyph);
            first = false;
        }
    }
    return true;
}

// One UTF-8 encoded code point at `at`, or nothing when the bytes are not one.
std::optional<char32_t> decode_utf8(const std::vector<std::uint8_t>& bytes, std::size_t end,
                                    std::size_t& at) {
    const std::uint8_t lead = bytes[at];
    int continuation;
    char32_t value;
    if (lead < 0x80) { continuation = 0; value = lead; }
    else if ((lead & 0xE0) == 0xC0) { continuation = 1; value = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { continuation = 2; value = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { continuation = 3; value = lead & 0x07; }
    else return std::nullopt;
    if (at + 1 + continuation > end) return std::nullopt;
    for (int i = 1; i <= continuation; ++i) {
        const std::uint8_t next = bytes[at + i];
        if ((next & 0xC0) != 0x80) return std::nullopt;
        value = value << 6 | (next & 0x3F);
    }
    at += 1 + continuation;
    return value;
}

// PSF2: 32-byte header of little-endian words (magic, version, header size,
// flags, glyph count, bytes a glyph, height, width); with flag bit 0 a table
// of UTF-8 strings follows the glyphs, each glyph's ended by FFh, sequences
// after FEh.
bool parse_psf2(const std::vector<std::uint8_t>& bytes, ConsoleFont& font, std::string& error) {
    if (bytes.size() < 32) {
        error = "PSF2 header is cut short";
        return false;
    }
    const std::uint32_t header_size = little_endian_32(bytes, 8);
    const std::uint32_t flags = little_endian_32(bytes, 12);
    const std::uint32_t count = little_endian_32(bytes, 16);
    const std::uint32_t glyph_size = little_endian_32(bytes, 20);
    const std::uint32_t height = little_endian_32(bytes, 24);
    const std::uint32_t width = little_endian_32(bytes, 28);
    if (!check_glyph_size(width, height, error)) return false;
    if (glyph_size != glyph_height) {
        error = "PSF2 glyphs of 8x14 must take 14 bytes, not " + std::to_string(glyph_size);
        return false;
    }
    if (count == 0 || count > bytes.size() || header_size < 32 || header_size > bytes.size() ||
        (bytes.size() - header_size) / glyph_height < count) {
        error = "PSF2 font ends inside its glyphs";
        return false;
    }
    font.glyph_count = count;
    const std::size_t glyphs_end = header_size + static_cast<std::size_t>(count) * glyph_height;
    font.bitmaps.assign(bytes.begin() + header_size, bytes.begin() + static_cast<long>(glyphs_end));
    if ((flags & 0x01) == 0) return true;

    std::size_t at = glyphs_end;
    for (unsigned glyph = 0; glyph < count; ++glyph) {
        bool first = true;
        for (;;) {
            if (at >= bytes.size()) {
                error = "PSF2 Unicode table ends before its last glyph";
                return false;
            }
            if (bytes[at] == 0xFF) {
                ++at;
                break;
            }
            if (bytes[at] == 0xFE) {
                first = false;
                ++at;
                continue;
            }
            const std::optional<char32_t> value = decode_utf8(bytes, bytes.size(), at);
            if (!value) {
                error = "PSF2 Unicode table holds a byte that is not UTF-8";
                return false;
            }
            if (first) font.unicode.emplace_back(*value, glyph);
            first = false;
        }
    }
    return true;
}

bool parse_font(const std::vector<std::uint8_t>& bytes, ConsoleFont& font, std::string& error) {
    if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) return parse_psf1(bytes, font, error);
    if (bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A &&
        bytes[3] == 0x86) {
        return parse_psf2(bytes, font, error);
    }
    error = "not a PSF1 or PSF2 console font";
    return false;
}

// The glyph that draws a code point, or nothing when the font lacks one. A
// font with no Unicode table is taken to be in code page 437 order, as the
// console takes it. An empty glyph is no drawing of a character that has ink,
// though some fonts list one for it.
std::optional<unsigned> find_glyph(const ConsoleFont& font, unsigned code, char32_t code_point) {
    std::optional<unsigned> found;
    if (font.unicode.empty()) {
        if (code < font.glyph_count) found = code;
    } else {
        for (const auto& [point, glyph] : font.unicode) {
            if (point == code_point) {
                found = glyph;
                break;
            }
        }
    }
    if (!found) return std::nullopt;
    const auto rows = font.bitmaps.begin() + static_cast<long>(*found * glyph_height);
    if (std::all_of(rows, rows + glyph_height, [](std::uint8_t row) { return row == 0; })) return std::nullopt;
    return found;
}

struct NamedFont {
    const char* path;
    ConsoleFont font;
};

// Where a character's glyph comes from: the font (an index into the fonts
// named) and its glyph there; nothing for the blank characters and for those
// no font draws.
struct Source {
    std::size_t font = 0;
    unsigned glyph = 0;
};

std::optional<Source> find_source(const std::vector<NamedFont>& fonts, unsigned code) {
    if (is_blank(code)) return std::nullopt;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        if (const std::optional<unsigned> glyph = find_glyph(fonts[i].font, code, cp437[code])) {
            return Source{i, *glyph};
        }
    }
    return std::nullopt;
}

const char* base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

bool write_table(const char* output, const std::vector<NamedFont>& fonts, std::string& error,
                 std::vector<unsigned>& missing) {
    std::FILE* out = std::fopen(output, "w");
    if (out == nullptr) {
        error = std::string("cannot create ") + output + ": " + std::strerror(errno);
        return false;
    }
    std::fprintf(out, "// Generated by psf_to_font from %s", fonts.front().path);
    if (fonts.size() > 1) {
        std::fprintf(out, ",\n// and for the characters it does not draw,");
        for (std::size_t i = 1; i < fonts.size(); ++i) {
            std::fprintf(out, "\n//   %s%s", fonts[i].path, i + 1 < fonts.size() ? "," : "");
        }
    }
    std::fprintf(out,
                 ": do not edit.\n"
                 "// The console fonts are public domain (console-setup's copyright file).\n"
                 "#include \"machine/font_8x14.h\"\n\n"
                 "namespace quillmar {\n\n"
                 "const std::array<Glyph8x14, 256> font_8x14 = {{\n");
    missing.clear();
    for (unsigned code = 0; code < 256; ++code) {
        const std::optional<Source> source = find_source(fonts, code);
        if (!source && !is_blank(code)) missing.push_back(code);
        std::fprintf(out, "    {{");
        for (unsigned line = 0; line < glyph_height; ++line) {
            const unsigned bits =
                source ? fonts[source->font].font.bitmaps[source->glyph * glyph_height + line] : 0;
            std::fprintf(out, "%s0x%02X", line == 0 ? "" : ", ", bits);
        }
        std::fprintf(out, "}},  // %02Xh U+%04X", code, static_cast<unsigned>(cp437[code]));
        if (source && source->font != 0) std::fprintf(out, " from %s", base_name(fonts[source->font].path));
        if (!source && !is_blank(code)) std::fprintf(out, " (in none of the fonts: blank)");
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "}};\n\n}  // namespace quillmar\n");
    if (std::ferror(out) != 0 || std::fclose(out) != 0) {
        error = std::string("cannot write ") + output + ": " + std::strerror(errno);
        std::remove(output);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: psf_to_font OUTPUT.cpp FONT...\n");
        return 2;
    }
    const char* output = argv[1];
    std::vector<NamedFont> fonts;
    std::string error;
    for (int i = 2; i < argc; ++i) {
        NamedFont named{argv[i], {}};
        const std::optional<std::vector<std::uint8_t>> bytes = read_file(named.path, error);
        if (!bytes || !parse_font(*bytes, named.font, error)) {
            std::fprintf(stderr, "psf_to_font: %s%s%s\n", bytes ? named.path : "", bytes ? ": " : "",
                         error.c_str());
            return 1;
        }
        fonts.push_back(std::move(named));
    }
    std::vector<unsigned> missing;
    if (!write_table(output, fonts, error, missing)) {
        std::fprintf(stderr, "psf_to_font: %s\n", error.c_str());
        return 1;
    }
    if (!missing.empty()) {
        // A warning, not a failure: the program runs with blank cells, and a
        // build that checks its warnings still stops here.
        std::fprintf(stderr, "psf_to_font: warning: no font named draws %zu code page 437 characters (",
                     missing.size());
        for (std::size_t i = 0; i < missing.size(); ++i) {
            std::fprintf(stderr, "%s%02Xh", i == 0 ? "" : " ", missing[i]);
        }
        std::fprintf(stderr, "); left blank\n");
    }
    return 0;
}
