// Draws the program's icon from the EGA's 16 power-on colours: a 4x4 grid of
// them, colour 0 to 15 row by row, as an EGA monitor showing the palette: a
// light grey frame with a dark grey edge, and a black line between the frame
// and the grid so that the light grey of colour 7 stands out from the frame. Writes it as a PNG at each
// size the desktop's icon theme wants, and at 64x64 as a C++ source with the
// RGBA bytes for the window module.
//
// Usage: make_icon OUT_DIR     (writes OUT_DIR/NxN.png and OUT_DIR/window_icon_rgba.cpp)
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "machine/ega_card.h"
#include "machine/rgb.h"
#include "host/window/window_icon.h"

namespace {

// Multiples of 16, so that the frame (an eighth of the size) and the cells
// (three sixteenths) come out in whole pixels at every size.
constexpr int icon_sizes[] = {16, 32, 48, 64, 128, 256};

constexpr std::uint8_t edge_colour = 8;    // dark grey
constexpr std::uint8_t frame_colour = 7;   // light grey
constexpr std::uint8_t line_colour = 0;    // black

std::vector<std::uint8_t> draw_icon(int size) {
    const int edge = size >= 32 ? size / 32 : 1;   // the dark edge and the black line alike
    const int frame = size / 8;
    const int cell = size * 3 / 16;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int from_edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
            int colour = 0;
            if (from_edge < edge) {
                colour = edge_colour;
            } else if (from_edge >= frame - edge && from_edge < frame) {
                colour = line_colour;
            } else if (from_edge < frame) {
                colour = frame_colour;
            } else {
                colour = (y - frame) / cell * 4 + (x - frame) / cell;
            }
            const quillmar::Rgb rgb = quillmar::palette_rgb(quillmar::default_ega_palette[colour]);
            rgba.insert(rgba.end(), {rgb.red, rgb.green, rgb.blue, 0xFF});
        }
    }
    return rgba;
}

bool write_png(const std::string& path, int size, const std::vector<std::uint8_t>& rgba) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "make_icon: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < size; ++y) png_write_row(png, rgba.data() + static_cast<std::size_t>(y) * size * 4);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) written = false;
    if (!written) std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
    return written;
}

bool write_source(const std::string& path, const std::vector<std::uint8_t>& rgba) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::fprintf(stderr, "make_icon: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    std::fprintf(file,
                 "// Made by tools/make_icon: the program's icon, %dx%d RGBA.\n"
                 "#include \"host/window/window_icon.h\"\n\n"
                 "namespace quillmar {\n\n"
                 "const std::uint8_t window_icon_rgba[window_icon_size * window_icon_size * 4] = {\n",
                 quillmar::window_icon_size, quillmar::window_icon_size);
    for (std::size_t at = 0; at < rgba.size(); ++at) {
        std::fprintf(file, "%s0x%02X,%s", at % 16 == 0 ? "    " : "", rgba[at], at % 16 == 15 ? "\n" : " ");
    }
    std::fprintf(file, "};\n\n}  // namespace quillmar\n");
    if (std::fclose(file) != 0) {
        std::fprintf(stderr, "make_icon: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUT_DIR\n");
        return 2;
    }
    const std::string directory = argv[1];
    for (const int size : icon_sizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        if (!write_png(directory + "/" + name, size, draw_icon(size))) return 1;
    }
    return write_source(directory + "/window_icon_rgba.cpp", draw_icon(quillmar::window_icon_size)) ? 0 : 1;
}
