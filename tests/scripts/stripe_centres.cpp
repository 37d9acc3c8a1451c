// Where a picture of 1-pixel stripes lands on the screen. The stripes cycle
// through pure red, green and blue, so that each screen pixel's three
// components hold the shares of three different picture rows (or columns),
// and two stripes of one colour are always apart: every stripe is a run of
// screen pixels with some of its colour, and its centre is the run's centre
// of mass.
//
//   stripe_centres rows|columns FIRST LAST FROM TO LEFT TOP WIDTH HEIGHT < window.ppm
//
// Picture rows (or columns) FIRST to LAST are striped, row r in colour r mod
// 3 (red, green, blue), across the picture from FROM to TO (columns of 640,
// or rows of 350), with black for four pixels before and after; the 640x350
// picture fills LEFT TOP WIDTH HEIGHT of the window. Prints how many stripes were found, the largest distance of a
// centre from where 4:3 scaling puts it, in screen pixels, with its stripe,
// and the most blended pixels in a stripe.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int picture_width = 640;
constexpr int picture_height = 350;

// A binary PPM picture, each component as a share of full intensity.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<double> shares;
    double at(int x, int y, int component) const {
        return shares[(static_cast<std::size_t>(y) * width + x) * 3 + component];
    }
};

// xwdtopnm writes two bytes a component for some visuals.
bool read_ppm(std::FILE* in, Image& image) {
    int maxval = 0;
    if (std::fscanf(in, "P6 %d %d %d", &image.width, &image.height, &maxval) != 3 || maxval <= 0 ||
        maxval > 65535) {
        return false;
    }
    std::fgetc(in);
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height * 3;
    const std::size_t bytes = maxval < 256 ? 1 : 2;
    std::vector<unsigned char> raw(count * bytes);
    if (std::fread(raw.data(), 1, raw.size(), in) != raw.size()) return false;
    image.shares.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int value = bytes == 1 ? raw[i] : raw[2 * i] << 8 | raw[2 * i + 1];
        image.shares[i] = static_cast<double>(value) / maxval;
    }
    return true;
}

struct Stripe {
    double mass = 0;
    double moment = 0;
    int blended = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 10 || (std::strcmp(argv[1], "rows") != 0 && std::strcmp(argv[1], "columns") != 0)) {
        std::fprintf(stderr, "usage: stripe_centres rows|columns FIRST LAST FROM TO LEFT TOP WIDTH HEIGHT < window.ppm\n");
        return 2;
    }
    const bool rows = std::strcmp(argv[1], "rows") == 0;
    const int first = std::atoi(argv[2]), last = std::atoi(argv[3]);
    const double from = std::atof(argv[4]), to = std::atof(argv[5]);
    const double left = std::atof(argv[6]), top = std::atof(argv[7]);
    const double width = std::atof(argv[8]), height = std::atof(argv[9]);
    Image image;
    if (!read_ppm(stdin, image)) {
        std::fprintf(stderr, "stripe_centres: the input is not a binary PPM picture\n");
        return 1;
    }

    // Along the stripes' axis the screen starts at `start` and spans `span`
    // pixels for `count` picture pixels; across it, the band from..to is
    // averaged, one screen pixel in from its edges.
    const double start = rows ? top : left, span = rows ? height : width;
    const int count = rows ? picture_height : picture_width;
    const double across_start = rows ? left : top;
    const double across_scale = (rows ? width : height) / (rows ? picture_width : picture_height);
    const int band_from = static_cast<int>(std::ceil(across_start + from * across_scale)) + 1;
    const int band_to = static_cast<int>(std::floor(across_start + to * across_scale)) - 1;
    const int length = rows ? image.height : image.width;
    if (band_to <= band_from || band_to > (rows ? image.width : image.height)) {
        std::fprintf(stderr, "stripe_centres: the band is not inside the picture\n");
        return 1;
    }

    // Only the striped part, and a few picture pixels beyond it, which must
    // be black.
    const int along_from = std::max(0, static_cast<int>(std::floor(start + (first - 4) * span / count)));
    const int along_to = std::min(length, static_cast<int>(std::ceil(start + (last + 5) * span / count)));

    double worst = 0;
    int worst_stripe = -1, found = 0, most_blended = 0;
    for (int component = 0; component < 3; ++component) {
        std::vector<Stripe> stripes;
        bool inside = false;
        for (int along = along_from; along < along_to; ++along) {
            double sum = 0;
            for (int across = band_from; across < band_to; ++across) {
                sum += rows ? image.at(across, along, component) : image.at(along, across, component);
            }
            const double share = sum / (band_to - band_from);
            if (share <= 0) {
                inside = false;
                continue;
            }
            if (!inside) stripes.emplace_back();
            inside = true;
            stripes.back().mass += share;
            stripes.back().moment += share * (along + 0.5);
            if (share < 1 - 0.5 / 255) ++stripes.back().blended;
        }
        std::vector<int> expected;
        for (int stripe = first; stripe <= last; ++stripe) {
            if (stripe % 3 == component) expected.push_back(stripe);
        }
        if (stripes.size() != expected.size()) {
            std::fprintf(stderr, "stripe_centres: %zu stripes of component %d, not %zu\n", stripes.size(), component,
                         expected.size());
            return 1;
        }
        for (std::size_t i = 0; i < stripes.size(); ++i) {
            const double centre = stripes[i].moment / stripes[i].mass;
            const double error = std::fabs(centre - (start + (expected[i] + 0.5) * span / count));
            if (error > worst) {
                worst = error;
                worst_stripe = expected[i];
            }
            if (stripes[i].blended > most_blended) most_blended = stripes[i].blended;
        }
        found += static_cast<int>(stripes.size());
    }
    std::printf("%d %.3f %d %d\n", found, worst, worst_stripe, most_blended);
    return 0;
}
