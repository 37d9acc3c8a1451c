#include "picture/picture_format.h"

#include <cstdio>

namespace quillmar {

namespace {

constexpr std::uint8_t zsoft = 0x0A;
constexpr std::uint8_t run_length_encoded = 1;

const char* plural(unsigned count) { return count == 1 ? "" : "s"; }

// "an 8-colour", "an 11-bit", "a 24-bit": the article as the number is spoken.
const char* article(unsigned number) {
    while (number >= 1000) number /= 1000;
    const bool vowel = number == 8 || number == 11 || number == 18 || (number >= 80 && number < 90) ||
                       (number >= 800 && number < 900);
    return vowel ? "an" : "a";
}

// "a 256-colour picture (1 plane of 8 bits)", "a 24-bit picture (3 planes
// of 8 bits)": what the user knows the file as, then how it is stored.
void describe_refused_kind(const PictureHeader& header, std::array<char, 160>& text) {
    const unsigned planes = header.NPlanes();
    const unsigned bits = header.BitsPerPixel();
    const unsigned bits_per_pixel = planes * bits;
    char kind[32];
    if (bits_per_pixel == 0) {
        std::snprintf(kind, sizeof kind, "a picture without colours");
    } else if (bits_per_pixel <= 8) {
        const unsigned colours = 1u << bits_per_pixel;
        std::snprintf(kind, sizeof kind, "%s %u-colour picture", article(colours), colours);
    } else {
        std::snprintf(kind, sizeof kind, "%s %u-bit picture", article(bits_per_pixel), bits_per_pixel);
    }
    // A 16-colour picture in another layout is still not one of the two.
    const char* editable = bits_per_pixel == 4 ? "only 4 planes of 1 bit or 1 plane of 4 bits can be edited"
                                               : "only 16-colour pictures can be edited";
    std::snprintf(text.data(), text.size(), "%s (%u plane%s of %u bit%s); %s", kind, planes, plural(planes),
                  bits, plural(bits), editable);
}

}  // namespace

PictureFormat identify_picture(const PictureHeader& header) {
    PictureFormat format;
    if (header.Manufacturer() != zsoft) {
        std::snprintf(format.refusal.data(), format.refusal.size(), "not a PCX picture");
    } else if (header.Encoding() != run_length_encoded) {
        std::snprintf(format.refusal.data(), format.refusal.size(), "its data use an unknown encoding (%u)",
                      static_cast<unsigned>(header.Encoding()));
    } else if (!(header.NPlanes() == 4 && header.BitsPerPixel() == 1) &&
               !(header.NPlanes() == 1 && header.BitsPerPixel() == 4)) {
        describe_refused_kind(header, format.refusal);
    }
    return format;
}

}  // namespace quillmar
