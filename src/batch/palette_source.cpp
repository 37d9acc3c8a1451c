/*
 * Tells what kind of palette a run of bytes holds and hands it to the reader for that kind.
 * read_palette_source checks the range, then looks for a PCX start, then makes sure the rest is
 * text, and read_text chooses a text reader by the first line. Colour maps of pictures are read
 * here, in from_picture, which both picture entry points share. A refusal is an ordinary
 * PaletteSource with its reason in `error`.
 */
#include "batch/palette_source.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "batch/colour_gathering.h"
#include "batch/colour_list.h"
#include "batch/gimp_jasc_palettes.h"
#include "batch/json_source.h"
#include "batch/listing_source.h"
#include "batch/source_messages.h"
#include "batch/source_text.h"
#include "picture/palette.h"
#include "picture/picture_format.h"
#include "picture/picture_stream.h"

namespace quillmar {

using namespace source_detail;

namespace {

using std::string_view;

constexpr std::uint8_t zsoft = 0x0A;
constexpr std::uint8_t newest_pcx_version = 5;

// --- Telling the kind ---

// Text is what is left when no byte is a control character but the line
// ends and tabs; UTF-8 in colour names is text too.
bool is_text(std::span<const std::uint8_t> bytes) {
    // Bytes from 80h up pass, so UTF-8 does, while a 00h byte, as in UTF-16 text, makes the source
    // binary. No bytes at all count as text, which leaves it to read_text to call the source
    // empty.
    return std::none_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) {
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
    });
}

// `lines` is taken by value: looking at the second line moves only this copy, and the caller's
// lines still stand just after the first.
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
    // A UTF-8 byte order mark would otherwise be part of the first line, and none of the
    // comparisons below would match.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Lines lines(text);
    string_view first;
    if (!lines.next(first)) return refused("not a palette: it is empty");
    if (first == "GIMP Palette") return read_gimp_palette(lines, range);
    if (first == "JASC-PAL") return read_jasc_palette(lines, range);
    if (starts_a_listing(lines, first)) return read_listing(text, range);
    if (first.front() == '[' || first.front() == '{') return read_json(text, range);
    // A first line starting with # goes to the list reader even when its first entry is no colour,
    // so the refusal comes from there and not from the general one below.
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
        // Each entry is three bytes, so entry 2 is bytes 6 to 8. The register value and the file's
        // own bytes are both kept.
        gathering.add({true, colormap_to_palette(entry[0], entry[1], entry[2]), {entry[0], entry[1], entry[2]}});
    }
    return gathering.finished();
}

}  // namespace

// 0Ah is also a line feed, so the second byte decides: a text starting with two line feeds has 0Ah
// there, above 5, and stays text.
bool starts_a_pcx_picture(std::span<const std::uint8_t> first_bytes) {
    // A text never starts with a line end followed by a control byte.
    return first_bytes.size() >= 2 && first_bytes[0] == zsoft && first_bytes[1] <= newest_pcx_version;
}

PaletteSource palette_source_from_picture(const PictureHeader& header) { return from_picture(header, {}); }

PaletteSource read_palette_source(std::span<const std::uint8_t> bytes, ColourRange range) {
    // A range of 0 to 4 or of 5 to 3 stops here, before its colours are counted.
    if (!range.whole() && (range.first < 1 || range.last < range.first)) {
        return refused(range_text(range) + " names no colours: they are counted from 1, the first before the last");
    }
    if (range.count() > most_palette_colours) {
        return refused(range_text(range) + " takes " + colours(range.count()) + "; at most " +
                       std::to_string(most_palette_colours) + " can be set");
    }
    // This comes before the text test, which would refuse a picture for its control bytes.
    if (starts_a_pcx_picture(bytes)) {
        // Without this check the copy of header_size bytes below would run past the end of a short
        // file.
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
        // Only an entry that is not empty sets this, so a text of nothing but commas is taken for
        // a file name.
        any = true;
        return list_entry(entry).shape != EntryShape::none;
    });
    return all_entries && any;
}

}  // namespace quillmar
