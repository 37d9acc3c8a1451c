// Writes COUNT small 16-colour pictures (32x16, four planes, run-length
// encoded), p00000.pcx and on, into DIR: the batch bench/compare sets and
// prints palettes in. Each has a pattern of its own and the EGA's power-on
// palette.
//
// Usage: make_picture_batch DIR COUNT
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int width = 32;
constexpr int height = 16;
constexpr int bytes_per_line = width / 8;

constexpr std::uint8_t colour_map[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

void put_word(std::vector<std::uint8_t>& out, std::size_t at, int value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

std::vector<std::uint8_t> picture(int number) {
    std::vector<std::uint8_t> out(128, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 1;
    put_word(out, 8, width - 1);
    put_word(out, 10, height - 1);
    put_word(out, 12, 640);
    put_word(out, 14, 350);
    std::memcpy(out.data() + 16, colour_map, sizeof colour_map);
    out[65] = 4;
    put_word(out, 66, bytes_per_line);
    put_word(out, 68, 1);
    for (int y = 0; y < height; ++y) {
        for (int plane = 0; plane < 4; ++plane) {
            for (int x = 0; x < bytes_per_line; ++x) {
                const auto byte = static_cast<std::uint8_t>((number * 7 + y * 13 + plane * 29 + x) & 0xFF);
                // A byte of C0h or above is a run of one.
                if (byte >= 0xC0) out.push_back(0xC1);
                out.push_back(byte);
            }
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: make_picture_batch DIR COUNT\n");
        return 2;
    }
    const int count = std::atoi(argv[2]);
    for (int number = 0; number < count; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "/p%05d.pcx", number);
        const std::string path = argv[1] + std::string(name);
        const std::vector<std::uint8_t> bytes = picture(number);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            std::fprintf(stderr, "make_picture_batch: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
            return 1;
        }
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "make_picture_batch: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
            return 1;
        }
    }
    return 0;
}
