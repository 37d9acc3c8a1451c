#include "host/window/even_scaling.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

#include "machine/screen_size.h"

namespace quillmar {

namespace {

// Where one pixel of the result samples the enlargement along one axis: the
// two picture pixels under the enlarged pixels on either side of its centre,
// and the second one's share out of `whole`. Kept exact as fractions, so that
// a centre that falls inside one picture pixel takes that pixel's colour and
// nothing of its neighbours'.
struct Tap {
    int first = 0;
    int second = 0;
    std::int64_t share = 0;
    std::int64_t whole = 1;
};

// `picture` pixels, each repeated `repeat` times, smoothed to `result` pixels.
std::vector<Tap> taps(int picture, int repeat, int result) {
    const std::int64_t enlarged = std::int64_t{picture} * repeat;
    std::vector<Tap> found(static_cast<std::size_t>(result));
    for (int at = 0; at < result; ++at) {
        // The centre of pixel `at`, in enlarged pixels counted from the first
        // one's centre: ((2 at + 1) enlarged - result) / (2 result).
        const std::int64_t whole = 2 * std::int64_t{result};
        const std::int64_t position = std::max<std::int64_t>(0, (2 * std::int64_t{at} + 1) * enlarged - result);
        const std::int64_t left = std::min(position / whole, enlarged - 1);
        const std::int64_t right = std::min(left + 1, enlarged - 1);
        found[static_cast<std::size_t>(at)] = {static_cast<int>(left / repeat), static_cast<int>(right / repeat),
                                               left == enlarged - 1 ? 0 : position % whole, whole};
    }
    return found;
}

}  // namespace

void scale_evenly(const std::uint8_t* rgb, PixelSize size, std::span<std::uint8_t> out) {
    assert(out.size() == std::size_t(size.width) * std::size_t(size.height) * 3);
    const PixelSize enlarged = enlarged_picture_size(size);
    const std::vector<Tap> across = taps(screen_width, enlarged.width / screen_width, size.width);
    const std::vector<Tap> down = taps(screen_height, enlarged.height / screen_height, size.height);
    auto component = [rgb](int x, int y, int channel) -> std::int64_t {
        return rgb[(std::size_t(y) * screen_width + std::size_t(x)) * 3 + std::size_t(channel)];
    };
    auto across_row = [&component](const Tap& column, int y, int channel) {
        return component(column.first, y, channel) * (column.whole - column.share) +
               component(column.second, y, channel) * column.share;
    };
    std::uint8_t* to = out.data();
    for (const Tap& row : down) {
        for (const Tap& column : across) {
            const std::int64_t whole = row.whole * column.whole;
            for (int channel = 0; channel < 3; ++channel) {
                const std::int64_t blended = across_row(column, row.first, channel) * (row.whole - row.share) +
                                             across_row(column, row.second, channel) * row.share;
                *to++ = static_cast<std::uint8_t>((blended + whole / 2) / whole);
            }
        }
    }
}

}  // namespace quillmar
