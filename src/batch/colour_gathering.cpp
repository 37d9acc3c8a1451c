/*
 * Counts each colour of a source while keeping only the wanted ones, then judges the total once
 * reading ends. A reader calls drop_alpha, when it applies, and then add for the same colour;
 * finished checks the count against the limit or the range. Both refused and finished move the
 * result out, so the object is spent after either.
 */
#include "batch/colour_gathering.h"

#include <utility>

#include "batch/source_messages.h"
#include "machine/printable_text.h"

namespace quillmar::source_detail {

SourceColour ega_number(PaletteValue value) { return {true, value, palette_rgb(value)}; }
SourceColour colour_of_file(Rgb rgb) { return {false, 0, rgb}; }

void Gathering::drop_alpha(int line_number, std::string_view written, Rgb taken) {
    // Asked before add counts this colour, so both calls judge the same position.
    if (!takes_next()) return;
    if (alpha_dropped_++ == 0) {
        first_alpha_ = numbered(line_number, printable(written) + " is read as " + rgb_text(taken));
    }
}

PaletteSource Gathering::refused(std::string reason) {
    source_.error = std::move(reason);
    source_.count = 0;
    return std::move(source_);
}

PaletteSource Gathering::finished() {
    if (counted_ == 0) return refused("a palette without colours: there is nothing to set");
    if (range_.whole() && counted_ > most_palette_colours) {
        return refused("a palette of " + colours(counted_) + "; at most " + std::to_string(most_palette_colours) +
                       " can be set (take " + std::to_string(most_palette_colours) + " of them with " +
                       range_text({1, most_palette_colours}) + ")");
    }
    // Range 5 to 8 over 6 colours: 8 > 6, refused whole rather than cut to two.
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

bool Gathering::takes_next() const {
    const int position = counted_ + 1;
    if (range_.whole()) return position <= most_palette_colours;
    return position >= range_.first && position <= range_.last;
}

}  // namespace quillmar::source_detail
