// A colour as a person or another program writes it, for Ctrl+V: an EGA
// colour number (20, 14h or 0x14, 0 to 63) or a colour (#AA5500, AA5500 or
// rgb(170, 85, 0)), taken to the EGA's nearest as --set-palette takes it.
// Blanks around it are dropped; anything else is no colour.
#pragma once

#include <optional>
#include <string_view>

#include "picture/nearest_ega.h"

namespace quillmar {

std::optional<NearestEga> ega_colour_of_text(std::string_view text);

}  // namespace quillmar
