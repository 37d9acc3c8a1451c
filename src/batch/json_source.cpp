#include "batch/json_source.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "batch/colour_gathering.h"
#include "batch/listed_registers.h"
#include "batch/source_messages.h"
#include "batch/source_text.h"
#include "machine/printable_text.h"

namespace quillmar::source_detail {

using std::string_view;

namespace {

// Ordered: a refusal names the pictures of a listing as it lists them.
using Json = nlohmann::ordered_json;

// A parser's message quotes what it read last, which may be a whole line.
constexpr std::size_t json_message_length = 160;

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

}  // namespace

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

}  // namespace quillmar::source_detail
