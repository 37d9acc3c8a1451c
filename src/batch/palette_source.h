// Where a new palette comes from, told by what it holds rather than by its
// name: another PCX picture's colour map, a GIMP palette, a JASC palette, a
// list of RRGGBB colours, EGA colour numbers written out with commas, or
// what quillmar --palette prints as text or JSON.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "picture/palette_value.h"
#include "picture/picture_header.h"
#include "machine/rgb.h"

namespace quillmar {

enum class PaletteSourceKind { pcx, gpl, pal, hex, numbers, listing, json };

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
// Colours read before a palette is refused as too long without reading on.
inline constexpr int most_colours_counted = 256;

struct PaletteSource {
    PaletteSourceKind kind = PaletteSourceKind::numbers;   // what the bytes were taken for, when anything
    int count = 0;   // colours in `colours`, from the first; 0 when refused
    std::array<SourceColour, most_palette_colours> colours{};
    std::string error;   // why nothing can be set from it; empty when count colours can

    bool usable() const { return error.empty(); }
};

// `bytes` are a file's contents or the text given for it on the command line.
PaletteSource read_palette_source(std::span<const std::uint8_t> bytes);

// The 16 colours of a picture whose header is in the program's read buffer,
// or identify_picture's refusal.
PaletteSource palette_source_from_picture(const PictureHeader& header);

}  // namespace quillmar
