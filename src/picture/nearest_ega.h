// Which of the EGA's 64 colours stands for a colour from elsewhere: the one
// that looks nearest, by the CIEDE2000 difference between their CIELAB
// coordinates (sRGB under a D65 white).
#pragma once

#include "picture/palette_value.h"
#include "machine/rgb.h"

namespace quillmar {

struct Lab {
    double lightness;   // L*, 0 for black to 100 for white
    double a;           // a*, green (negative) to red
    double b;           // b*, blue (negative) to yellow
};

Lab lab_from_rgb(Rgb colour);

// The CIEDE2000 colour difference with the usual weights (kL = kC = kH = 1).
double delta_e_2000(Lab first, Lab second);

struct NearestEga {
    PaletteValue value;   // the register value whose colour (palette_rgb) is nearest
    bool moved;           // the colour is not that value's own
};

// Of two values equally near, the lower.
NearestEga nearest_ega(Rgb colour);

}  // namespace quillmar
