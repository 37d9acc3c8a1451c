// The colours a reader takes from a palette source, gathered into the
// PaletteSource it gives: every one counted and those of the --colours
// range kept, with the refusals and the note that come of the count.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "batch/colour_range.h"
#include "batch/palette_source.h"
#include "picture/palette_value.h"
#include "machine/rgb.h"

namespace quillmar::source_detail {

SourceColour ega_number(PaletteValue value);
SourceColour colour_of_file(Rgb rgb);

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
    void drop_alpha(int line_number, std::string_view written, Rgb taken);

    int counted() const { return counted_; }

    PaletteSource refused(std::string reason);

    PaletteSource finished();

private:
    bool takes_next() const;

    ColourRange range_;
    PaletteSource source_;
    int counted_ = 0;
    int alpha_dropped_ = 0;
    std::string first_alpha_;
};

}  // namespace quillmar::source_detail
