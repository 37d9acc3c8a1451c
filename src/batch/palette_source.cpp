#include "batch/palette_source.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#include "picture/palette.h"
#include "picture/picture_format.h"
#include "picture/picture_stream.h"

namespace quillmar {

namespace {

using std::string_view;

constexpr std::uint8_t zsoft = 0x0A;
constexpr std::uint8_t newest_pcx_version = 5;
// Enough of a bad line to find it by; the rest would only push the reason
// off the user's screen.
constexpr std::size_t quoted_length = 40;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

string_view trimmed(string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The line in quotes, cut short without splitting a UTF-8 character.
std::string quoted(string_view line) {
    std::string text = "\"";
    if (line.size() <= quoted_length) {
        text += line;
    } else {
        std::size_t end = quoted_length;
        while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
        text += line.substr(0, end);
        text += "...";
    }
    return text + "\"";
}

// "1 colour", "16 colours".
std::string colours(int count) { return std::to_string(count) + (count == 1 ? " colour" : " colours"); }

std::string numbered(int line_number, const std::string& reason) {
    return "line " + std::to_string(line_number) + ": " + reason;
}

// The lines of a text, numbered from 1, blank ones passed over.
class Lines {
public:
    explicit Lines(string_view text) : rest_(text) {}

    // The next line that is not blank, trimmed; false at the end.
    bool next(string_view& line) {
        while (!finished_) {
            const std::size_t end = rest_.find('\n');
            line = rest_.substr(0, end);
            if (end == string_view::npos) {
                finished_ = true;
            } else {
                rest_.remove_prefix(end + 1);
            }
            ++number_;
            line = trimmed(line);
            if (!line.empty()) return true;
        }
        return false;
    }

    int number() const { return number_; }

private:
    string_view rest_;
    int number_ = 0;
    bool finished_ = false;
};

// A whole decimal number no greater than `most`.
bool read_number(string_view text, int most, int& value) {
    if (text.empty()) return false;
    value = 0;
    for (const char c : text) {
        if (!is_digit(c)) return false;
        value = value * 10 + (c - '0');
        if (value > most) return false;
    }
    return true;
}

// "R G B" from the front of `rest`, each 0 to 255 and followed by a blank or
// the end; `rest` is left at what follows.
bool read_rgb(string_view& rest, Rgb& rgb) {
    std::uint8_t* components[] = {&rgb.red, &rgb.green, &rgb.blue};
    for (std::uint8_t* component : components) {
        while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
        std::size_t digits = 0;
        while (digits < rest.size() && is_digit(rest[digits])) ++digits;
        if (digits < rest.size() && !is_blank(rest[digits])) return false;
        int value = 0;
        if (!read_number(rest.substr(0, digits), 255, value)) return false;
        *component = static_cast<std::uint8_t>(value);
        rest.remove_prefix(digits);
    }
    return true;
}

int hex_digit(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// RRGGBB, or #RRGGBB: with exactly six hex digits, a '#' starts a colour
// and not a comment.
bool read_hex_colour(string_view line, Rgb& rgb) {
    if (!line.empty() && line.front() == '#') line.remove_prefix(1);
    if (line.size() != 6) return false;
    std::uint8_t* components[] = {&rgb.red, &rgb.green, &rgb.blue};
    for (std::size_t i = 0; i < 3; ++i) {
        const int high = hex_digit(line[2 * i]);
        const int low = hex_digit(line[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        *components[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

// The first 16 colours are kept; the rest only counted, so that a palette
// that is too long can be refused with its length.
void add_colour(PaletteSource& source, SourceColour colour) {
    if (source.count < most_palette_colours) source.colours[static_cast<std::size_t>(source.count)] = colour;
    ++source.count;
}

bool counted_enough(const PaletteSource& source) { return source.count > most_colours_counted; }

SourceColour colour_of_file(Rgb rgb) { return {false, 0, rgb}; }

std::string too_many(int count) {
    if (count > most_colours_counted) {
        return "a palette of more than " + std::to_string(most_colours_counted) + " colours; at most " +
               std::to_string(most_palette_colours) + " can be set";
    }
    return "a palette of " + colours(count) + "; at most " + std::to_string(most_palette_colours) + " can be set";
}

PaletteSource of_kind(PaletteSourceKind kind) {
    PaletteSource source;
    source.kind = kind;
    return source;
}

PaletteSource refused(PaletteSource source, std::string reason) {
    source.error = std::move(reason);
    source.count = 0;
    return source;
}

PaletteSource finished(PaletteSource source) {
    if (!source.error.empty()) {
        source.count = 0;
        return source;
    }
    if (source.count == 0) return refused(std::move(source), "a palette without colours: there is nothing to set");
    if (source.count > most_palette_colours) return refused(std::move(source), too_many(source.count));
    return source;
}

const char* const rgb_line_wanted = "red, green and blue from 0 to 255";

// "GIMP Palette", then optional Name: and Columns: lines, '#' comments, and
// a line "R G B name" for each colour.
PaletteSource read_gimp_palette(Lines& lines) {
    PaletteSource source = of_kind(PaletteSourceKind::gpl);
    string_view line;
    while (!counted_enough(source) && lines.next(line)) {
        if (line.front() == '#' || line.starts_with("Name:") || line.starts_with("Columns:")) continue;
        Rgb rgb{};
        string_view rest = line;
        if (!read_rgb(rest, rgb)) {
            source.error = numbered(lines.number(), quoted(line) + " is not a colour: " + rgb_line_wanted +
                                                        ", then its name");
            break;
        }
        add_colour(source, colour_of_file(rgb));
    }
    return finished(std::move(source));
}

// "JASC-PAL", "0100", the number of colours, then that many lines "R G B".
PaletteSource read_jasc_palette(Lines& lines) {
    PaletteSource source = of_kind(PaletteSourceKind::pal);
    string_view line;
    if (!lines.next(line)) return refused(std::move(source), "a JASC palette that ends after its first line");
    if (line != "0100") {
        return refused(std::move(source), numbered(lines.number(), quoted(line) + " is not the JASC version 0100"));
    }
    int stated = 0;
    if (!lines.next(line)) return refused(std::move(source), "a JASC palette that ends before its number of colours");
    if (!read_number(line, 999999, stated)) {
        return refused(std::move(source), numbered(lines.number(), quoted(line) + " is not a number of colours"));
    }
    // The length is known without reading on.
    if (stated > most_palette_colours) return refused(std::move(source), too_many(stated));
    for (int i = 0; i < stated; ++i) {
        if (!lines.next(line)) {
            return refused(std::move(source),
                           "the palette ends after " + std::to_string(i) + " of its " + colours(stated));
        }
        Rgb rgb{};
        string_view rest = line;
        if (!read_rgb(rest, rgb) || !trimmed(rest).empty()) {
            return refused(std::move(source),
                           numbered(lines.number(), quoted(line) + " is not a colour: " + rgb_line_wanted));
        }
        add_colour(source, colour_of_file(rgb));
    }
    if (lines.next(line)) {
        return refused(std::move(source), numbered(lines.number(), quoted(line) + " follows the " + colours(stated) +
                                                                       " the palette says it has"));
    }
    return finished(std::move(source));
}

// A colour RRGGBB or #RRGGBB a line; other lines starting '#' are comments.
PaletteSource read_hex_list(Lines& lines, string_view first_line) {
    PaletteSource source = of_kind(PaletteSourceKind::hex);
    string_view line = first_line;
    do {
        Rgb rgb{};
        if (read_hex_colour(line, rgb)) {
            add_colour(source, colour_of_file(rgb));
        } else if (line.front() != '#') {
            source.error = numbered(lines.number(), quoted(line) + " is not a colour RRGGBB");
            break;
        }
    } while (!counted_enough(source) && lines.next(line));
    return finished(std::move(source));
}

// EGA colour numbers 0 to 63, with commas between them and blanks, even
// line ends, around them.
PaletteSource read_colour_numbers(string_view text) {
    PaletteSource source = of_kind(PaletteSourceKind::numbers);
    for (int position = 1; !counted_enough(source); ++position) {
        const std::size_t comma = text.find(',');
        const string_view item = trimmed(text.substr(0, comma));
        int value = 0;
        if (item.empty()) {
            source.error = "colour " + std::to_string(position) + " is empty";
            break;
        }
        if (!read_number(item, 63, value)) {
            source.error = "colour " + std::to_string(position) + " " + quoted(item) +
                           " is not an EGA colour number from 0 to 63";
            break;
        }
        const auto number = static_cast<PaletteValue>(value);
        add_colour(source, {true, number, palette_rgb(number)});
        if (comma == string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return finished(std::move(source));
}

// quillmar --palette's own listing: "a 14h 010100 #AA5500 ...", a line a
// register from a; the EGA colour number is what counts.
bool is_listing_line(string_view line, char letter) {
    return line.size() >= 6 && line[0] == letter && line[1] == ' ' && hex_digit(line[2]) >= 0 &&
           hex_digit(line[3]) >= 0 && line[4] == 'h' && line[5] == ' ';
}

PaletteSource read_listing(Lines& lines, string_view first_line) {
    PaletteSource source = of_kind(PaletteSourceKind::listing);
    string_view line = first_line;
    for (char letter = 'a';; ++letter) {
        if (!is_listing_line(line, letter)) {
            source.error = numbered(lines.number(), quoted(line) + " is not register " + std::string(1, letter) +
                                                        " as quillmar --palette lists it");
            break;
        }
        const int value = hex_digit(line[2]) * 16 + hex_digit(line[3]);
        if (value > 63) {
            source.error = numbered(lines.number(), quoted(line) + " holds no EGA colour number");
            break;
        }
        const auto number = static_cast<PaletteValue>(value);
        add_colour(source, {true, number, palette_rgb(number)});
        if (letter == 'p' || !lines.next(line)) break;
    }
    return finished(std::move(source));
}

// quillmar --palette's JSON of one picture: the "number" of each register.
PaletteSource read_json(string_view text) {
    PaletteSource source = of_kind(PaletteSourceKind::json);
    constexpr string_view key = "\"number\":";
    for (std::size_t at = text.find(key); at != string_view::npos && !counted_enough(source);
         at = text.find(key, at + key.size())) {
        string_view rest = text.substr(at + key.size());
        while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
        std::size_t digits = 0;
        while (digits < rest.size() && is_digit(rest[digits])) ++digits;
        int value = 0;
        if (!read_number(rest.substr(0, digits), 63, value)) {
            source.error = "register " + std::to_string(source.count + 1) + ": " + quoted(rest.substr(0, 8)) +
                           " is not an EGA colour number from 0 to 63";
            break;
        }
        const auto number = static_cast<PaletteValue>(value);
        add_colour(source, {true, number, palette_rgb(number)});
    }
    if (source.error.empty() && source.count == 0) source.error = "not a palette: JSON with no \"number\" in it";
    return finished(std::move(source));
}

// Text is what is left when no byte is a control character but the line
// ends and tabs; UTF-8 in colour names is text too.
bool is_text(std::span<const std::uint8_t> bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) {
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
    });
}

PaletteSource read_text(string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Lines lines(text);
    string_view first;
    if (!lines.next(first)) return refused(PaletteSource{}, "not a palette: it is empty");
    if (first == "GIMP Palette") return read_gimp_palette(lines);
    if (first == "JASC-PAL") return read_jasc_palette(lines);
    if (is_listing_line(first, 'a')) return read_listing(lines, first);
    if (first.front() == '[') return read_json(text);
    Rgb rgb{};
    if (first.front() == '#' || read_hex_colour(first, rgb)) return read_hex_list(lines, first);
    if (is_digit(first.front())) return read_colour_numbers(text);
    return refused(PaletteSource{}, "not a palette: " + quoted(first) +
                                        " is not how a GIMP or JASC palette, a list of RRGGBB colours or EGA "
                                        "colour numbers begin");
}

}  // namespace

PaletteSource palette_source_from_picture(const PictureHeader& header) {
    PaletteSource source = of_kind(PaletteSourceKind::pcx);
    const PictureFormat format = identify_picture(header);
    if (!format.editable()) return refused(std::move(source), format.refusal.data());
    const std::uint8_t* colormap = header.Colormap();
    for (std::size_t i = 0; i < colormap_entries; ++i) {
        const std::uint8_t* entry = colormap + 3 * i;
        add_colour(source, {true, colormap_to_palette(entry[0], entry[1], entry[2]), {entry[0], entry[1], entry[2]}});
    }
    return source;
}

PaletteSource read_palette_source(std::span<const std::uint8_t> bytes) {
    // A text never starts with a line end followed by a control byte.
    if (bytes.size() >= 2 && bytes[0] == zsoft && bytes[1] <= newest_pcx_version) {
        if (bytes.size() < header_size) {
            return refused(of_kind(PaletteSourceKind::pcx),
                           "not a palette: a PCX picture cut short in its header (" + std::to_string(bytes.size()) +
                               " of " + std::to_string(header_size) + " bytes)");
        }
        // The header is read where the program reads it, in a read buffer:
        // 61 KB, too much for the stack of a browser's thread.
        auto buffer = std::make_unique<ReadBuffer>();
        std::copy_n(bytes.begin(), header_size, buffer->begin());
        return palette_source_from_picture(PictureHeader(*buffer));
    }
    if (!is_text(bytes)) return refused(PaletteSource{}, "not a palette: it holds binary data and is not a PCX picture");
    return read_text(string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace quillmar
