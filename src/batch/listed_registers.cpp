/*
 * Settles which of a register's three notations was edited, by turning the colour back into a
 * register value and looking for the two that agree. The odd one out wins; with no two alike, the
 * error text shows all three.
 */
#include "batch/listed_registers.h"

#include "batch/colour_gathering.h"
#include "batch/source_messages.h"
#include "machine/printable_text.h"

namespace quillmar::source_detail {

using std::string_view;

namespace {

// The register value that shows `rgb`, when the EGA can show it.
bool ega_value_showing(Rgb rgb, PaletteValue& value) {
    // Tries the whole six-bit range in rising order, so the lowest match wins; no match leaves
    // value untouched.
    for (unsigned candidate = 0; candidate < 64; ++candidate) {
        if (palette_rgb(static_cast<PaletteValue>(candidate)) == rgb) {
            value = static_cast<PaletteValue>(candidate);
            return true;
        }
    }
    return false;
}

}  // namespace

bool take_edited(const std::string& where, PaletteValue number, PaletteValue bits, Rgb colour, SourceColour& taken,
                 std::string& error) {
    // Stays 0 for a colour off the levels, so each comparison with it first asks on_the_levels;
    // otherwise such a colour would pass for register value 0.
    PaletteValue shown = 0;
    const bool on_the_levels = ega_value_showing(colour, shown);
    if (number == bits) {
        // All three agree, or the colour was changed.
        taken = on_the_levels ? ega_number(shown) : colour_of_file(colour);
        return true;
    }
    // With 14h, 000100 and #AA5500, the colour gives 14h like the number, so the bits' 04h is
    // taken.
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

std::string several_pictures(int count, string_view first_name, const char* format_option) {
    // format_option brings its own trailing blank, or is empty for the text listing.
    return "a listing of " + std::to_string(count) + " pictures: take one with quillmar --palette " +
           format_option + printable(first_name);
}

}  // namespace quillmar::source_detail
