// Decoding and drawing a whole screen in WebAssembly, run under node, beside
// the native draw_picture_benchmark: the same pictures and the same call,
// where Google Benchmark is not to be had. Only the drawing is timed, by the
// steady clock around each call; a repetition draws until it has timed at
// least half a second, the pictures take turns from one repetition to the
// next, and what is printed is each picture's median rate of decoded bytes.
//
// Usage: node --no-experimental-fetch wasm_draw_benchmark.js [repetitions, default 10]
// It reads the sample picture the native benchmark reads (NODERAWFS).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_pictures.h"
#include "display/picture_renderer.h"
#include "opened_picture.h"
#include "rewound_picture.h"

namespace quillmar::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::duration repetition_time = std::chrono::milliseconds(500);

struct Measured {
    const char* name;
    std::int64_t decoded_bytes;
    std::unique_ptr<testing::OpenedPicture> opened;
    std::vector<double> rates;  // MB/s, one a repetition
};

double timed_repetition(testing::OpenedPicture& opened, std::int64_t decoded_bytes) {
    Clock::duration drawing{};
    std::int64_t draws = 0;
    while (drawing < repetition_time) {
        rewind(opened);
        const Clock::time_point start = Clock::now();
        draw_picture(opened.program.stream, opened.program.file, opened.program.video);
        // The screen is read by nothing here: the fence keeps its stores
        // from being moved past the clock.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        drawing += Clock::now() - start;
        ++draws;
    }
    return static_cast<double>(draws * decoded_bytes) / std::chrono::duration<double>(drawing).count() / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int run(int repetitions) {
    Measured pictures[] = {
        {"sample", screen_decoded_bytes, std::make_unique<testing::OpenedPicture>(sample_picture()), {}},
        {"noise", screen_decoded_bytes, std::make_unique<testing::OpenedPicture>(noise_picture()), {}},
        {"packed_sample", packed_screen_decoded_bytes,
         std::make_unique<testing::OpenedPicture>(packed_sample_picture()), {}},
        {"packed_noise", packed_screen_decoded_bytes,
         std::make_unique<testing::OpenedPicture>(packed_noise_picture()), {}},
    };
    // One untimed repetition each, so that the first timed one does not pay
    // for the engine's tiers of compilation.
    for (Measured& picture : pictures) (void)timed_repetition(*picture.opened, picture.decoded_bytes);
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        for (Measured& picture : pictures) {
            picture.rates.push_back(timed_repetition(*picture.opened, picture.decoded_bytes));
        }
    }
    for (const Measured& picture : pictures) std::printf("%s %.0f MB/s\n", picture.name, median(picture.rates));
    return 0;
}

}  // namespace
}  // namespace quillmar::bench

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::atoi(argv[1]) : 10;
    if (repetitions < 1) {
        std::fprintf(stderr, "wasm_draw_benchmark: the repetitions must be a whole number of at least 1, not %s\n",
                     argv[1]);
        return 2;
    }
    return quillmar::bench::run(repetitions);
}
