#include "picture/nearest_ega.h"

#include <cmath>
#include <numbers>

namespace quillmar {

namespace {

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The sRGB transfer curve undone: light in proportion to the byte's level.
double linear_light(std::uint8_t component) {
    const double encoded = component / 255.0;
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// CIELAB's cube root, with the straight piece near black that keeps its
// slope finite.
double lab_curve(double ratio) {
    constexpr double delta = 6.0 / 29.0;
    return ratio > delta * delta * delta ? std::cbrt(ratio) : ratio / (3.0 * delta * delta) + 4.0 / 29.0;
}

// The hue angle in degrees from 0 up to 360; a colour without chroma has 0.
double hue_angle(double a, double b) {
    if (a == 0.0 && b == 0.0) return 0.0;
    const double hue = degrees(std::atan2(b, a));
    return hue < 0.0 ? hue + 360.0 : hue;
}

// The weight that takes chroma down to nothing near grey: C^7 / (C^7 + 25^7).
double chroma_weight(double chroma) {
    const double seventh = std::pow(chroma, 7.0);
    return std::sqrt(seventh / (seventh + 6103515625.0));
}

}  // namespace

Lab lab_from_rgb(Rgb colour) {
    const double red = linear_light(colour.red);
    const double green = linear_light(colour.green);
    const double blue = linear_light(colour.blue);
    // XYZ of the sRGB primaries, each over the D65 white's own.
    const double x = (0.4124564 * red + 0.3575761 * green + 0.1804375 * blue) / 0.95047;
    const double y = 0.2126729 * red + 0.7151522 * green + 0.0721750 * blue;
    const double z = (0.0193339 * red + 0.1191920 * green + 0.9503041 * blue) / 1.08883;
    const double fx = lab_curve(x);
    const double fy = lab_curve(y);
    const double fz = lab_curve(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double delta_e_2000(Lab first, Lab second) {
    const double mean_chroma = (std::hypot(first.a, first.b) + std::hypot(second.a, second.b)) / 2.0;
    // a* stretched for nearly grey colours, where CIELAB's hues are too close.
    const double stretch = 1.0 + 0.5 * (1.0 - chroma_weight(mean_chroma));
    const double a1 = stretch * first.a;
    const double a2 = stretch * second.a;
    const double chroma1 = std::hypot(a1, first.b);
    const double chroma2 = std::hypot(a2, second.b);
    const double hue1 = hue_angle(a1, first.b);
    const double hue2 = hue_angle(a2, second.b);
    const bool either_grey = chroma1 * chroma2 == 0.0;

    const double lightness_difference = second.lightness - first.lightness;
    const double chroma_difference = chroma2 - chroma1;
    // The hue step the short way round the circle.
    double hue_step = hue2 - hue1;
    if (either_grey) {
        hue_step = 0.0;
    } else if (hue_step > 180.0) {
        hue_step -= 360.0;
    } else if (hue_step < -180.0) {
        hue_step += 360.0;
    }
    const double hue_difference = 2.0 * std::sqrt(chroma1 * chroma2) * std::sin(radians(hue_step) / 2.0);

    const double mean_lightness = (first.lightness + second.lightness) / 2.0;
    const double mean_stretched_chroma = (chroma1 + chroma2) / 2.0;
    // The mean hue, also the short way round.
    double mean_hue = hue1 + hue2;
    if (!either_grey) {
        if (std::fabs(hue1 - hue2) <= 180.0) {
            mean_hue /= 2.0;
        } else if (mean_hue < 360.0) {
            mean_hue = (mean_hue + 360.0) / 2.0;
        } else {
            mean_hue = (mean_hue - 360.0) / 2.0;
        }
    }

    const double hue_shape = 1.0 - 0.17 * std::cos(radians(mean_hue - 30.0)) + 0.24 * std::cos(radians(2.0 * mean_hue)) +
                             0.32 * std::cos(radians(3.0 * mean_hue + 6.0)) -
                             0.20 * std::cos(radians(4.0 * mean_hue - 63.0));
    const double from_fifty = (mean_lightness - 50.0) * (mean_lightness - 50.0);
    const double lightness_scale = 1.0 + 0.015 * from_fifty / std::sqrt(20.0 + from_fifty);
    const double chroma_scale = 1.0 + 0.045 * mean_stretched_chroma;
    const double hue_scale = 1.0 + 0.015 * mean_stretched_chroma * hue_shape;
    // In the blues, chroma and hue differences interact.
    const double rotation_angle = 30.0 * std::exp(-std::pow((mean_hue - 275.0) / 25.0, 2.0));
    const double rotation = -std::sin(radians(2.0 * rotation_angle)) * 2.0 * chroma_weight(mean_stretched_chroma);

    const double lightness_term = lightness_difference / lightness_scale;
    const double chroma_term = chroma_difference / chroma_scale;
    const double hue_term = hue_difference / hue_scale;
    return std::sqrt(lightness_term * lightness_term + chroma_term * chroma_term + hue_term * hue_term +
                     rotation * chroma_term * hue_term);
}

NearestEga nearest_ega(Rgb colour) {
    const Lab wanted = lab_from_rgb(colour);
    PaletteValue nearest = 0;
    double nearest_difference = delta_e_2000(wanted, lab_from_rgb(palette_rgb(0)));
    for (int value = 1; value < 64; ++value) {
        const double difference = delta_e_2000(wanted, lab_from_rgb(palette_rgb(static_cast<std::uint8_t>(value))));
        if (difference < nearest_difference) {
            nearest = static_cast<PaletteValue>(value);
            nearest_difference = difference;
        }
    }
    return {nearest, palette_rgb(nearest) != colour};
}

}  // namespace quillmar
