#include "batch/palette_source.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "machine/printable_text.h"
#include "picture/palette.h"
#include "picture/picture_format.h"
#include "picture/picture_stream.h"

namespace quillmar {

namespace {

using std::string_view;
// Ordered: a refusal names the pictures of a listing as it lists them.
using Json = nlohmann::ordered_json;

constexpr std::uint8_t zsoft = 0x0A;
constexpr std::uint8_t newest_pcx_version = 5;
constexpr int register_count = 16;
// Enough of a bad line to find it by; the rest would only push the reason
// off the user's screen.
constexpr std::size_t quoted_length = 40;
// A parser's message quotes what it read last, which may be a whole line.
constexpr std::size_t json_message_length = 160;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

string_view trimmed(string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The first `length` bytes of `text` and "..." when there is more, cut
// without splitting a UTF-8 character.
std::string cut(string_view text, std::size_t length) {
    if (text.size() <= length) return std::string(text);
    std::size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

// A piece of the source in quotes, as it may be printed. Appended a piece
// at a time: "text" + a std::string has GCC 12 warn of an overlap that
// cannot happen (its bug 105329), and a build that warns fails.
std::string quoted(string_view text) {
    std::string shown = "\"";
    shown += printable(cut(text, quoted_length));
    shown += '"';
    return shown;
}

// "1 colour", "16 colours".
std::string colours(int count) { return std::to_string(count) + (count == 1 ? " colour" : " colours"); }

std::string numbered(int line_number, const std::string& reason) {
    return "line " + std::to_string(line_number) + ": " + reason;
}

std::string hex_text(unsigned value, int digits) {
    static constexpr char hex_digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = digits - 1; i >= 0; --i) text += hex_digits[(value >> (4 * i)) & 0x0F];
    return text;
}

std::string number_text(PaletteValue value) { return hex_text(value, 2) + "h"; }
std::string rgb_text(Rgb rgb) {
    std::string text = "#";
    for (const std::uint8_t component : {rgb.red, rgb.green, rgb.blue}) text += hex_text(component, 2);
    return text;
}

std::string bits_text(PaletteValue value) {
    std::string bits;
    for (int bit = 5; bit >= 0; --bit) bits += (value >> bit) & 1 ? '1' : '0';
    return bits;
}

std::string range_text(ColourRange range) {
    return "--colours=" + std::to_string(range.first) + "-" + std::to_string(range.last);
}

SourceColour ega_number(PaletteValue value) { return {true, value, palette_rgb(value)}; }
SourceColour colour_of_file(Rgb rgb) { return {false, 0, rgb}; }

Rgb rgb_of(std::uint32_t rrggbb) {
    return {static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
            static_cast<std::uint8_t>(rrggbb)};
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

// The colours of a source as they are read, every one counted and only
// those the range takes kept, so that a palette of any length is measured
// in the room of sixteen.
class Gathering {
public:
    Gathering(PaletteSourceKind kind, ColourRange range) : range_(range) { source_.kind = kind; }

    void add(SourceColour colour) {
        if (takes_next()) source_.colours[static_cast<std::size_t>(source_.count++)] = colour;
        ++counted_;
    }

    // The colour about to be added was written with an alpha that the
    // EGA cannot show. The first is told, the others only counted, so
    // that a palette of them is one line on the screen.
    void drop_alpha(int line_number, string_view written, Rgb taken) {
        if (!takes_next()) return;
        if (alpha_dropped_++ == 0) {
            first_alpha_ = numbered(line_number, printable(written) + " is read as " + rgb_text(taken));
        }
    }

    int counted() const { return counted_; }

    PaletteSource refused(std::string reason) {
        source_.error = std::move(reason);
        source_.count = 0;
        return std::move(source_);
    }

    PaletteSource finished() {
        if (counted_ == 0) return refused("a palette without colours: there is nothing to set");
        if (range_.whole() && counted_ > most_palette_colours) {
            return refused("a palette of " + colours(counted_) + "; at most " + std::to_string(most_palette_colours) +
                           " can be set (take " + std::to_string(most_palette_colours) + " of them with " +
                           range_text({1, most_palette_colours}) + ")");
        }
        if (!range_.whole() && range_.last > counted_) {
            return refused(range_text(range_) + " goes past the end of a palette of " + colours(counted_));
        }
        if (alpha_dropped_ > 0) {
            source_.note = first_alpha_;
            if (alpha_dropped_ > 1) {
                source_.note += ", and " + std::to_string(alpha_dropped_ - 1) + " more like it";
            }
            source_.note += "; the EGA has no alpha";
        }
        return std::move(source_);
    }

private:
    bool takes_next() const {
        const int position = counted_ + 1;
        if (range_.whole()) return position <= most_palette_colours;
        return position >= range_.first && position <= range_.last;
    }

    ColourRange range_;
    PaletteSource source_;
    int counted_ = 0;
    int alpha_dropped_ = 0;
    std::string first_alpha_;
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

// Hex digits only, at most eight of them.
bool read_hex(string_view text, std::uint32_t& value) {
    if (text.empty() || text.size() > 8) return false;
    value = 0;
    for (const char c : text) {
        const int digit = hex_digit(c);
        if (digit < 0) return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

// #RRGGBB, as the listing and JSON write a colour.
bool read_hash_colour(string_view text, Rgb& rgb) {
    std::uint32_t value = 0;
    if (text.size() != 7 || text.front() != '#' || !read_hex(text.substr(1), value)) return false;
    rgb = rgb_of(value);
    return true;
}

// The register value that shows `rgb`, when the EGA can show it.
bool ega_value_showing(Rgb rgb, PaletteValue& value) {
    for (unsigned candidate = 0; candidate < 64; ++candidate) {
        if (palette_rgb(static_cast<PaletteValue>(candidate)) == rgb) {
            value = static_cast<PaletteValue>(candidate);
            return true;
        }
    }
    return false;
}

// A register as quillmar --palette writes it, three times over: its number,
// its bits and the colour they show. A person who edits the listing changes
// one of them, and the one that no longer agrees with the other two is the
// one they changed; when no two agree, nobody can tell which it was.
bool take_edited(const std::string& where, PaletteValue number, PaletteValue bits, Rgb colour, SourceColour& taken,
                 std::string& error) {
    PaletteValue shown = 0;
    const bool on_the_levels = ega_value_showing(colour, shown);
    if (number == bits) {
        // All three agree, or the colour was changed.
        taken = on_the_levels ? ega_number(shown) : colour_of_file(colour);
        return true;
    }
    if (on_the_levels && shown == number) {   // the bits were changed
        taken = ega_number(bits);
        return true;
    }
    if (on_the_levels && shown == bits) {     // the number was changed
        taken = ega_number(number);
        return true;
    }
    const std::string colour_said = on_the_levels ? " (" + number_text(shown) + ")" : " (off the EGA's levels)";
    error = where + ": the number " + number_text(number) + ", the bits " + bits_text(bits) + " (" +
            number_text(bits) + ") and the colour " + rgb_text(colour) + colour_said +
            " all disagree, so which one was changed cannot be told";
    return false;
}

// --- GIMP and JASC palettes ---

const char* const rgb_line_wanted = "red, green and blue from 0 to 255";

// "GIMP Palette", then optional Name: and Columns: lines, '#' comments, and
// a line "R G B name" for each colour.
PaletteSource read_gimp_palette(Lines& lines, ColourRange range) {
    Gathering gathering(PaletteSourceKind::gpl, range);
    string_view line;
    while (lines.next(line)) {
        if (line.front() == '#' || line.starts_with("Name:") || line.starts_with("Columns:")) continue;
        Rgb rgb{};
        string_view rest = line;
        if (!read_rgb(rest, rgb)) {
            return gathering.refused(
                numbered(lines.number(), quoted(line) + " is not a colour: " + rgb_line_wanted + ", then its name"));
        }
        gathering.add(colour_of_file(rgb));
    }
    return gathering.finished();
}

// "JASC-PAL", "0100", the number of colours, then that many lines "R G B".
PaletteSource read_jasc_palette(Lines& lines, ColourRange range) {
    Gathering gathering(PaletteSourceKind::pal, range);
    string_view line;
    if (!lines.next(line)) return gathering.refused("a JASC palette that ends after its first line");
    if (line != "0100") {
        return gathering.refused(numbered(lines.number(), quoted(line) + " is not the JASC version 0100"));
    }
    int stated = 0;
    if (!lines.next(line)) return gathering.refused("a JASC palette that ends before its number of colours");
    if (!read_number(line, 999999, stated)) {
        return gathering.refused(numbered(lines.number(), quoted(line) + " is not a number of colours"));
    }
    for (int i = 0; i < stated; ++i) {
        if (!lines.next(line)) {
            return gathering.refused("the palette ends after " + std::to_string(i) + " of its " + colours(stated));
        }
        Rgb rgb{};
        string_view rest = line;
        if (!read_rgb(rest, rgb) || !trimmed(rest).empty()) {
            return gathering.refused(numbered(lines.number(), quoted(line) + " is not a colour: " + rgb_line_wanted));
        }
        gathering.add(colour_of_file(rgb));
    }
    if (lines.next(line)) {
        return gathering.refused(
            numbered(lines.number(), quoted(line) + " follows the " + colours(stated) + " the palette says it has"));
    }
    return gathering.finished();
}

// --- Lists of EGA colour numbers and colours ---

// What one entry of a list is, told by its shape before its value is
// checked, so that a number too large is refused as one.
enum class EntryShape { none, decimal, hex_number, colour, colour_with_alpha };

struct ListEntry {
    EntryShape shape = EntryShape::none;
    std::uint32_t value = 0;   // the number, or the colour as RRGGBB or RRGGBBAA
};

// A decimal number, capped where it can only be too large.
std::uint32_t decimal_value(string_view digits) {
    std::uint32_t value = 0;
    for (const char c : digits) value = std::min<std::uint32_t>(value * 10 + static_cast<std::uint32_t>(c - '0'), 1000);
    return value;
}

// Six hex digits are a colour even when they are all decimal digits:
// 000012 is a blue, never the number twelve.
ListEntry list_entry(string_view text) {
    std::uint32_t value = 0;
    if (text.starts_with('#')) {
        const string_view digits = text.substr(1);
        if (digits.size() == 6 && read_hex(digits, value)) return {EntryShape::colour, value};
        if (digits.size() == 8 && read_hex(digits, value)) return {EntryShape::colour_with_alpha, value};
        return {};
    }
    if (text.size() == 6 && read_hex(text, value)) return {EntryShape::colour, value};
    if (!text.empty() && std::all_of(text.begin(), text.end(), is_digit)) return {EntryShape::decimal, decimal_value(text)};
    string_view digits;
    if (text.size() > 1 && (text.back() == 'h' || text.back() == 'H')) {
        digits = text.substr(0, text.size() - 1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        digits = text.substr(2);
    } else {
        return {};
    }
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return hex_digit(c) >= 0; })) {
        // Past eight digits the value is only too large.
        return {EntryShape::hex_number, read_hex(digits, value) ? value : 0xFFFFFFFFu};
    }
    return {};
}

bool is_separator(char c) { return c == ',' || is_blank(c); }

// The entries of one line, in order, each with `found` called; a comma
// with no entry since the last one, or since the start, is an empty entry
// and calls `found` with an empty text. `awaiting` carries over from line
// to line: a comma may end a line and the next entry start the next.
template <typename Found>
bool each_entry(string_view line, bool& awaiting, Found found) {
    std::size_t at = 0;
    while (at < line.size()) {
        if (is_blank(line[at])) {
            ++at;
        } else if (line[at] == ',') {
            if (awaiting && !found(string_view{})) return false;
            awaiting = true;
            ++at;
        } else {
            std::size_t end = at;
            while (end < line.size() && !is_separator(line[end])) ++end;
            if (!found(line.substr(at, end - at))) return false;
            awaiting = false;
            at = end;
        }
    }
    return true;
}

// The first entry of a line, past any commas before it.
string_view first_entry(string_view line) {
    std::size_t start = 0;
    while (start < line.size() && is_separator(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !is_separator(line[end])) ++end;
    return line.substr(start, end - start);
}

// A '#' before anything but hex digits starts a comment. One before hex
// digits alone starts a colour, or a mistyped one, which is refused: taken
// for a comment, it would move every colour after it up a register.
bool is_comment(string_view line) {
    if (!line.starts_with('#')) return false;
    const string_view digits = first_entry(line).substr(1);
    return digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return hex_digit(c) >= 0; });
}

const char* const entry_wanted = "an EGA colour number (0 to 63, 3Fh or 0x3F) nor a colour (#RRGGBB)";

// EGA colour numbers and colours between commas and blanks, over as many
// lines as it takes; lines that start with a '#' that is not a colour are
// comments. What is not a colour is refused, never passed over: the colours
// after it would land in the registers before the ones meant for them.
PaletteSource read_list(Lines& lines, string_view first_line, ColourRange range) {
    Gathering gathering(PaletteSourceKind::list, range);
    std::string error;
    bool awaiting = true;
    string_view line = first_line;
    do {
        if (is_comment(line)) continue;
        const int line_number = lines.number();
        const bool read = each_entry(line, awaiting, [&](string_view text) {
            // Made only for a refusal: a long list is mostly good entries.
            const auto where = [&gathering] { return "colour " + std::to_string(gathering.counted() + 1); };
            if (text.empty()) {
                error = numbered(line_number, where() + " is empty");
                return false;
            }
            const ListEntry entry = list_entry(text);
            switch (entry.shape) {
            case EntryShape::none:
                error = numbered(line_number, quoted(text) + " is not " + entry_wanted);
                return false;
            case EntryShape::decimal:
            case EntryShape::hex_number:
                if (entry.value > 0x3F) {
                    const char* const wanted =
                        entry.shape == EntryShape::decimal ? "from 0 to 63" : "from 00h to 3Fh";
                    error = numbered(line_number,
                                     where() + " " + quoted(text) + " is not an EGA colour number " + wanted);
                    return false;
                }
                gathering.add(ega_number(static_cast<PaletteValue>(entry.value)));
                return true;
            case EntryShape::colour:
                gathering.add(colour_of_file(rgb_of(entry.value)));
                return true;
            case EntryShape::colour_with_alpha: {
                const Rgb rgb = rgb_of(entry.value >> 8);
                gathering.drop_alpha(line_number, text, rgb);
                gathering.add(colour_of_file(rgb));
                return true;
            }
            }
            return false;
        });
        if (!read) return gathering.refused(error);
    } while (lines.next(line));
    return gathering.finished();
}

// --- quillmar --palette's own text listing ---

// "a 14h 010100 #AA5500 ...": the start of register `letter`'s line.
bool is_listing_line(string_view line, char letter) {
    return line.size() >= 6 && line[0] == letter && line[1] == ' ' && hex_digit(line[2]) >= 0 &&
           hex_digit(line[3]) >= 0 && line[4] == 'h' && line[5] == ' ';
}

// "NAME:", heading each picture's lines when several are listed.
bool is_picture_heading(string_view line) { return line.size() > 1 && line.back() == ':'; }

// The next blank-separated word of `rest`, which is left after it.
string_view next_word(string_view& rest) {
    rest = trimmed(rest);
    std::size_t end = 0;
    while (end < rest.size() && !is_blank(rest[end])) ++end;
    const string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

struct ListingFields {
    std::uint32_t number = 0;
    PaletteValue bits = 0;
    Rgb colour{};
};

// "a 14h 010100 #AA5500", then perhaps "(the file holds A8h 55h 00h)", which
// only says what the picture held and is not read.
bool read_listing_fields(string_view line, char letter, ListingFields& fields) {
    string_view rest = line;
    const string_view register_name = next_word(rest);
    const string_view number = next_word(rest);
    const string_view bits = next_word(rest);
    const string_view colour = next_word(rest);
    rest = trimmed(rest);
    if (register_name.size() != 1 || register_name[0] != letter) return false;
    if (number.size() != 3 || number[2] != 'h' || !read_hex(number.substr(0, 2), fields.number)) return false;
    if (bits.size() != 6 || !std::all_of(bits.begin(), bits.end(), [](char c) { return c == '0' || c == '1'; })) {
        return false;
    }
    fields.bits = 0;
    for (const char bit : bits) fields.bits = static_cast<PaletteValue>(fields.bits * 2 + (bit - '0'));
    if (!read_hash_colour(colour, fields.colour)) return false;
    return rest.empty() || (rest.starts_with("(the file holds ") && rest.ends_with(")"));
}

// The refusal of a listing or JSON of several pictures: a palette comes
// from one, and which is the person's to say.
std::string several_pictures(int count, string_view first_name, const char* format_option) {
    return "a listing of " + std::to_string(count) + " pictures: take one with quillmar --palette " +
           format_option + printable(first_name);
}

// quillmar --palette's text listing of one picture, a line a register from
// a, perhaps headed with the picture's name.
PaletteSource read_listing(string_view text, ColourRange range) {
    Gathering gathering(PaletteSourceKind::listing, range);
    Lines lines(text);
    string_view line;
    lines.next(line);
    if (is_picture_heading(line)) {
        const string_view first_name = line.substr(0, line.size() - 1);
        int pictures = 1;
        Lines rest = lines;
        string_view later;
        while (rest.next(later)) pictures += is_picture_heading(later) ? 1 : 0;
        if (pictures > 1) return gathering.refused(several_pictures(pictures, first_name, ""));
        lines.next(line);
    }
    for (char letter = 'a';; ++letter) {
        ListingFields fields;
        if (!read_listing_fields(line, letter, fields)) {
            return gathering.refused(numbered(lines.number(), quoted(line) + " is not register " +
                                                                  std::string(1, letter) +
                                                                  " as quillmar --palette lists it"));
        }
        if (fields.number > 0x3F) {
            return gathering.refused(numbered(lines.number(), quoted(line) + " holds no EGA colour number"));
        }
        SourceColour taken;
        std::string error;
        if (!take_edited("line " + std::to_string(lines.number()), static_cast<PaletteValue>(fields.number),
                         fields.bits, fields.colour, taken, error)) {
            return gathering.refused(error);
        }
        gathering.add(taken);
        if (!lines.next(line)) break;
        if (letter == 'a' + register_count - 1) {
            return gathering.refused(numbered(lines.number(), quoted(line) + " follows register p, the last"));
        }
    }
    return gathering.finished();
}

// --- quillmar --palette --format=json ---

// What a JSON value is, as it may be quoted in a refusal.
std::string shown_value(const Json& value) {
    return printable(cut(value.dump(-1, ' ', false, Json::error_handler_t::replace), quoted_length));
}

// Where a text stops being JSON, in the parser's words, without the parser
// having to throw.
class JsonFault final : public nlohmann::json_sax<Json> {
public:
    std::string message;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const Json::exception& fault) override {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        string_view said = fault.what();
        constexpr string_view lead = "parse error at ";
        const std::size_t at = said.find(lead);
        if (at != string_view::npos) said.remove_prefix(at + lead.size());
        message = printable(cut(said, json_message_length));
        return false;
    }
};

std::string json_fault(string_view text) {
    JsonFault fault;
    Json::sax_parse(text.begin(), text.end(), &fault);
    return "not valid JSON: " + (fault.message.empty() ? std::string("it cannot be read") : fault.message);
}

bool is_six_bits(const std::string& text) {
    return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '1'; });
}

// One register's entry, {"register": "a", "number": 0, "bits": "000000",
// "colour": "#000000"}, its keys in any order; "file_bytes", like the
// listing's "(the file holds ...)", only says what the picture held.
bool read_json_entry(const Json& entry, std::size_t index, SourceColour& taken, std::string& error) {
    const std::string position = "entry " + std::to_string(index + 1);
    if (!entry.is_object()) {
        error = position + " is " + shown_value(entry) + ", not a register as quillmar --palette --format=json "
                "prints it";
        return false;
    }
    for (const char* key : {"register", "number", "bits", "colour"}) {
        if (entry.find(key) == entry.end()) {
            error = position + " has no \"" + std::string(key) + "\"";
            return false;
        }
    }
    // Only the accessors that give a null pointer for a value of another
    // type, none that throws.
    const Json& name = *entry.find("register");
    const auto* const name_text = name.get_ptr<const Json::string_t*>();
    // The EGA's registers are a to p; a longer list is no picture's and is
    // only counted, like any palette.
    const std::string letter(1, static_cast<char>('a' + index));
    if (index < register_count && !(name_text && *name_text == letter)) {
        error = position + " is register " + shown_value(name) + ", not \"" + letter +
                "\": with an entry left out or moved, the colours after it would land in other registers";
        return false;
    }
    const std::string where = index < register_count ? "register " + letter : position;
    const Json& number = *entry.find("number");
    const auto* const number_value = number.get_ptr<const Json::number_unsigned_t*>();
    if (!number_value || *number_value > 0x3F) {
        error = where + ": \"number\" is " + shown_value(number) + ", not an EGA colour number from 0 to 63";
        return false;
    }
    const Json& bits = *entry.find("bits");
    const auto* const bits_text = bits.get_ptr<const Json::string_t*>();
    if (!bits_text || !is_six_bits(*bits_text)) {
        error = where + ": \"bits\" is " + shown_value(bits) + ", not six bits 0 or 1";
        return false;
    }
    const Json& colour = *entry.find("colour");
    const auto* const colour_text = colour.get_ptr<const Json::string_t*>();
    Rgb rgb{};
    if (!colour_text || !read_hash_colour(*colour_text, rgb)) {
        error = where + ": \"colour\" is " + shown_value(colour) + ", not a colour #RRGGBB";
        return false;
    }
    PaletteValue bit_value = 0;
    for (const char bit : *bits_text) bit_value = static_cast<PaletteValue>(bit_value * 2 + (bit - '0'));
    return take_edited(where, static_cast<PaletteValue>(*number_value), bit_value, rgb, taken, error);
}

// A picture's registers, [{...}, ...], or an object of several pictures'
// keyed by their names, {"one.pcx": [...], ...}, of which one can be taken.
PaletteSource read_json(string_view text, ColourRange range) {
    Gathering gathering(PaletteSourceKind::json, range);
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) return gathering.refused(json_fault(text));
    const Json* registers = &document;
    if (document.is_object()) {
        if (document.empty()) return gathering.refused("not a palette: a JSON object with no picture in it");
        if (document.size() > 1) {
            return gathering.refused(
                several_pictures(static_cast<int>(document.size()), document.begin().key(), "--format=json "));
        }
        registers = &document.front();
    }
    if (!registers->is_array()) {
        return gathering.refused("not a palette: JSON that is not a list of registers as quillmar --palette "
                                 "--format=json prints it");
    }
    for (std::size_t index = 0; index < registers->size(); ++index) {
        SourceColour taken;
        std::string error;
        if (!read_json_entry((*registers)[index], index, taken, error)) return gathering.refused(error);
        gathering.add(taken);
    }
    return gathering.finished();
}

// --- Telling the kind ---

// Text is what is left when no byte is a control character but the line
// ends and tabs; UTF-8 in colour names is text too.
bool is_text(std::span<const std::uint8_t> bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) {
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
    });
}

bool starts_a_listing(Lines lines, string_view first) {
    if (is_listing_line(first, 'a')) return true;
    string_view second;
    return is_picture_heading(first) && lines.next(second) && is_listing_line(second, 'a');
}

PaletteSource refused(std::string reason) {
    PaletteSource source;
    source.error = std::move(reason);
    return source;
}

PaletteSource read_text(string_view text, ColourRange range) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Lines lines(text);
    string_view first;
    if (!lines.next(first)) return refused("not a palette: it is empty");
    if (first == "GIMP Palette") return read_gimp_palette(lines, range);
    if (first == "JASC-PAL") return read_jasc_palette(lines, range);
    if (starts_a_listing(lines, first)) return read_listing(text, range);
    if (first.front() == '[' || first.front() == '{') return read_json(text, range);
    if (first.front() == '#' || list_entry(first_entry(first)).shape != EntryShape::none) {
        return read_list(lines, first, range);
    }
    return refused("not a palette: " + quoted(first) +
                   " is not how a GIMP or JASC palette, a list of RRGGBB colours or EGA colour numbers "
                   "begin");
}

PaletteSource from_picture(const PictureHeader& header, ColourRange range) {
    Gathering gathering(PaletteSourceKind::pcx, range);
    const PictureFormat format = identify_picture(header);
    if (!format.editable()) return gathering.refused(format.refusal.data());
    const std::uint8_t* colormap = header.Colormap();
    for (std::size_t i = 0; i < colormap_entries; ++i) {
        const std::uint8_t* entry = colormap + 3 * i;
        gathering.add({true, colormap_to_palette(entry[0], entry[1], entry[2]), {entry[0], entry[1], entry[2]}});
    }
    return gathering.finished();
}

}  // namespace

bool starts_a_pcx_picture(std::span<const std::uint8_t> first_bytes) {
    // A text never starts with a line end followed by a control byte.
    return first_bytes.size() >= 2 && first_bytes[0] == zsoft && first_bytes[1] <= newest_pcx_version;
}

PaletteSource palette_source_from_picture(const PictureHeader& header) { return from_picture(header, {}); }

PaletteSource read_palette_source(std::span<const std::uint8_t> bytes, ColourRange range) {
    if (!range.whole() && (range.first < 1 || range.last < range.first)) {
        return refused(range_text(range) + " names no colours: they are counted from 1, the first before the last");
    }
    if (range.count() > most_palette_colours) {
        return refused(range_text(range) + " takes " + colours(range.count()) + "; at most " +
                       std::to_string(most_palette_colours) + " can be set");
    }
    if (starts_a_pcx_picture(bytes)) {
        if (bytes.size() < header_size) {
            PaletteSource source = refused("not a palette: a PCX picture cut short in its header (" +
                                           std::to_string(bytes.size()) + " of " + std::to_string(header_size) +
                                           " bytes)");
            source.kind = PaletteSourceKind::pcx;
            return source;
        }
        // The header is read where the program reads it, in a read buffer:
        // 61 KB, too much for the stack of a browser's thread.
        auto buffer = std::make_unique<ReadBuffer>();
        std::copy_n(bytes.begin(), header_size, buffer->begin());
        return from_picture(PictureHeader(*buffer), range);
    }
    if (!is_text(bytes)) return refused("not a palette: it holds binary data and is not a PCX picture");
    return read_text(string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), range);
}

bool is_inline_source(std::string_view text) {
    bool any = false;
    bool awaiting = true;
    const bool all_entries = each_entry(text, awaiting, [&any](string_view entry) {
        if (entry.empty()) return true;   // refused when read, with its place
        any = true;
        return list_entry(entry).shape != EntryShape::none;
    });
    return all_entries && any;
}

}  // namespace quillmar
