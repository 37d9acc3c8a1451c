// A scroll in the editor, from the key to the finished RGB frame: the data
// read again from their start, the rows and bytes above and left of the view
// skipped, the screen drawn, the grid over it and the frame converted. PgDn
// and PgUp in turn on a 1024x768 picture, to set beside one Space's key to
// frame; End and Ctrl+Up in turn on an 8000x8000 one (each a view near its
// last rows), to set beside decoding all of that picture's data once and
// drawing one screen of it.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "bench_pictures.h"
#include "machine/front_end.h"
#include "picture/run_decoder.h"
#include "program_harness.h"
#include "rewound_picture.h"
#include "support/memory_files.h"

namespace quillmar::bench {
namespace {

// The sample picture's colours, tiled over a larger picture: runs as a
// paint program makes them, at any size.
std::vector<std::uint8_t> tiled_sample(int width, int height) {
    auto drawn = std::make_unique<testing::OpenedPicture>(sample_picture());
    draw_picture(drawn->program.stream, drawn->program.file, drawn->program.video);
    const EgaCard& card = drawn->pc.card;
    return testing::pcx_picture(width, height,
                                [&card](int x, int y) { return card.pixel_colour(x % 640, y % 350); });
}

const std::vector<std::uint8_t>& large_picture() {
    static const std::vector<std::uint8_t> picture = tiled_sample(1024, 768);
    return picture;
}

const std::vector<std::uint8_t>& huge_picture() {
    static const std::vector<std::uint8_t> picture = tiled_sample(8000, 8000);
    return picture;
}

// Types two keys in turn for as long as the benchmark wants more: each
// iteration runs from one key to the frame of the next wait.
class ScrollTimingFrontEnd final : public FrontEnd {
public:
    ScrollTimingFrontEnd(benchmark::State& state, KeyCode first, KeyCode second)
        : state_(state), keys_{first, second} {}

    bool shows_frames() const override { return true; }
    KeyCode wait_key(const ScreenFrame& frame) override {
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
        if (!state_.KeepRunning()) return keys::esc;
        return keys_[typed_++ % 2];
    }

private:
    benchmark::State& state_;
    std::array<KeyCode, 2> keys_;
    std::size_t typed_ = 0;
};

void scroll_run(benchmark::State& state, const std::vector<std::uint8_t>& picture, KeyCode first, KeyCode second) {
    MemoryFiles files("pic.pcx", picture);
    auto front_end = std::make_unique<ScrollTimingFrontEnd>(state, first, second);
    const testing::FinishedRun run = testing::ProgramHarness(files, {"pic.pcx"}).front_end(*front_end).run();
    if (run.exit_code != 0) state.SkipWithError(run.standard_error.c_str());
}

void page_down_to_frame_1024x768(benchmark::State& state) {
    scroll_run(state, large_picture(), keys::page_down, keys::page_up);
}
BENCHMARK(page_down_to_frame_1024x768);

void space_to_frame_1024x768(benchmark::State& state) {
    scroll_run(state, large_picture(), keys::space, keys::space);
}
BENCHMARK(space_to_frame_1024x768);

void end_to_frame_8000x8000(benchmark::State& state) {
    scroll_run(state, huge_picture(), keys::end, keys::ctrl_up);
}
BENCHMARK(end_to_frame_8000x8000);

// Every decoded byte of the picture taken, a row at a time, then its first
// screen drawn from the start again.
void decode_and_draw_once_8000x8000(benchmark::State& state) {
    auto opened = std::make_unique<testing::OpenedPicture>(huge_picture());
    constexpr std::size_t row_bytes = 4 * 1000;
    std::vector<std::uint8_t> row(row_bytes + decode_slack);
    for (auto _ : state) {
        rewind(*opened);
        for (int y = 0; y < 8000; ++y) {
            (void)take_decoded_bytes(opened->program.stream, opened->program.file, row.data(), row_bytes);
        }
        benchmark::DoNotOptimize(row.data());
        rewind(*opened);
        draw_picture(opened->program.stream, opened->program.file, opened->program.video);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(decode_and_draw_once_8000x8000);

}  // namespace
}  // namespace quillmar::bench
