// Where a new palette comes from, told by what it holds rather than by its
// name: another PCX picture's colour map, a GIMP palette, a JASC palette, a
// list of EGA colour numbers and colours, or what quillmar --palette prints
// as text or JSON.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "batch/colour_range.h"
#include "picture/palette_value.h"
#include "picture/picture_header.h"
#include "machine/rgb.h"

namespace quillmar {

enum class PaletteSourceKind { pcx, gpl, pal, list, listing, json };

// One colour as the source gives it. A register value comes from EGA colour
// numbers, and from a PCX picture as the program loads that picture's
// registers; a colour of a palette file is only `rgb`, for nearest_ega to
// place.
struct SourceColour {
    bool is_ega_number = false;
    PaletteValue value = 0;   // when is_ega_number
    Rgb rgb{};                // the source's own bytes; palette_rgb(value) for a number
    friend constexpr bool operator==(const SourceColour&, const SourceColour&) = default;
};

inline constexpr int most_palette_colours = 16;

struct PaletteSource {
    PaletteSourceKind kind = PaletteSourceKind::list;   // what the bytes were taken for, when anything
    int count = 0;   // colours in `colours`, from the first; 0 when refused
    std::array<SourceColour, most_palette_colours> colours{};
    std::string error;   // why nothing can be set from it; empty when count colours can
    // What the person should know of how the source was read, said once
    // (a colour whose alpha was dropped); a sentence without the source's
    // name, empty when there is nothing to say.
    std::string note;

    bool usable() const { return error.empty(); }
};

// `bytes` are a file's contents or the text given for it on the command
// line. The whole source is read and every colour counted; `range` takes
// entries of a longer palette (ColourRange{} for all of it, at most 16).
// The texts that quote the source are printable.
PaletteSource read_palette_source(std::span<const std::uint8_t> bytes, ColourRange range);

// Whether bytes that start so are a PCX picture's: two are enough to tell.
bool starts_a_pcx_picture(std::span<const std::uint8_t> first_bytes);

// The 16 colours of a picture whose header is in the program's read buffer,
// or identify_picture's refusal.
PaletteSource palette_source_from_picture(const PictureHeader& header);

// A SOURCE made of nothing but EGA colour numbers (7, 3Fh, 0x3F) and colours
// (#AA5500, AA5500) between commas and blanks is the palette itself, and
// anything else is the name of the file to read it from, so that ./7 reads
// a file named 7 while 7 is the colour 7.
bool is_inline_source(std::string_view text);

}  // namespace quillmar
