// Writes the sample picture: a 640x350 16-colour EGA picture in PCX form,
// with a band of each of the 16 colours and a few shapes, so that there is
// something to edit right after a build.
//
// Usage: make_sample_picture OUT.pcx
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int width = 640;
constexpr int height = 350;
constexpr int bytes_per_line = width / 8;

// The EGA's power-on colours, as RGB levels 00h, 55h, AAh, FFh.
constexpr std::uint8_t colour_map[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

int colour_at(int x, int y) {
    if (y < 120) return x / (width / 16);                       // the sixteen bands
    const int dx = x - 160, dy = y - 235;
    if (dx * dx + dy * dy < 80 * 80) return 14;                 // a disc
    if (x >= 300 && x < 420 && y >= 170 && y < 300) return 4;   // a box
    if (x >= 460 && x < 600 && y >= 160 && y < 320) {
        return ((x / 10 + y / 10) % 2 == 0) ? 7 : 8;            // a chequerboard
    }
    if ((x + y) % 40 < 4) return 10;                            // stripes
    return 1;
}

void put_word(std::vector<std::uint8_t>& out, std::size_t at, int value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Runs of up to 63 equal bytes; a single byte of C0h or above needs a run
// of one, since it would otherwise read as a run count.
void encode_line(const std::uint8_t* line, std::vector<std::uint8_t>& out) {
    for (int at = 0; at < bytes_per_line;) {
        int run = 1;
        while (at + run < bytes_per_line && run < 63 && line[at + run] == line[at]) ++run;
        if (run > 1 || line[at] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(line[at]);
        at += run;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_picture OUT.pcx\n");
        return 2;
    }
    std::vector<std::uint8_t> out(128, 0);
    out[0] = 0x0A;   // ZSoft
    out[1] = 5;      // version
    out[2] = 1;      // run-length encoded
    out[3] = 1;      // bits per pixel in each plane
    put_word(out, 4, 0);
    put_word(out, 6, 0);
    put_word(out, 8, width - 1);
    put_word(out, 10, height - 1);
    put_word(out, 12, width);
    put_word(out, 14, height);
    std::memcpy(out.data() + 16, colour_map, sizeof colour_map);
    out[65] = 4;     // planes
    put_word(out, 66, bytes_per_line);
    put_word(out, 68, 1);   // colour

    std::uint8_t plane_line[bytes_per_line];
    for (int y = 0; y < height; ++y) {
        for (int plane = 0; plane < 4; ++plane) {
            std::memset(plane_line, 0, sizeof plane_line);
            for (int x = 0; x < width; ++x) {
                if ((colour_at(x, y) >> plane) & 1) plane_line[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
            encode_line(plane_line, out);
        }
    }

    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "make_sample_picture: cannot create %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "make_sample_picture: cannot write %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    return 0;
}
