// Decoding and drawing a whole screen, from the first data byte to the last
// row, as the program does it once at start, from pictures in 4 planes and
// packed; beside it, a memcpy of as many bytes as a 4-plane screen decodes to.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "display/picture_renderer.h"
#include "opened_picture.h"
#include "rewound_picture.h"

namespace quillmar::bench {
namespace {

void draw_picture_benchmark(benchmark::State& state, std::vector<std::uint8_t> image, std::int64_t decoded_bytes) {
    auto opened = std::make_unique<testing::OpenedPicture>(std::move(image));
    int refills = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rewind(*opened);
        const int reads = opened->files.reads();
        state.ResumeTiming();
        draw_picture(opened->program.stream, opened->program.file, opened->program.video);
        benchmark::ClobberMemory();
        refills = opened->files.reads() - reads;
    }
    state.SetBytesProcessed(state.iterations() * decoded_bytes);
    state.SetLabel(std::to_string(refills) + " refills");
}
BENCHMARK_CAPTURE(draw_picture_benchmark, sample, sample_picture(), screen_decoded_bytes);
BENCHMARK_CAPTURE(draw_picture_benchmark, noise, noise_picture(), screen_decoded_bytes);
BENCHMARK_CAPTURE(draw_picture_benchmark, packed_sample, packed_sample_picture(), packed_screen_decoded_bytes);
BENCHMARK_CAPTURE(draw_picture_benchmark, packed_noise, packed_noise_picture(), packed_screen_decoded_bytes);

void memcpy_decoded_bytes(benchmark::State& state) {
    std::vector<std::uint8_t> from(screen_decoded_bytes, 0x5A), to(screen_decoded_bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * screen_decoded_bytes);
}
BENCHMARK(memcpy_decoded_bytes);

}  // namespace
}  // namespace quillmar::bench
