// Writes COUNT small 16-colour pictures (32x16, four planes, run-length
// encoded), p00000.pcx and on, into DIR: the batch bench/compare sets and
// prints palettes in. Each has a pattern of its own and the EGA's power-on
// palette.
//
// Usage: make_picture_batch DIR COUNT
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pcx_builder.h"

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
        const quillmar::testing::Bytes bytes =
            quillmar::testing::pcx_picture(32, 16, [number](int x, int y) { return (number + 3 * x + 5 * y) % 16; });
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
