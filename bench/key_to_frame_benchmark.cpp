// One Space in the editor, from the key to the finished RGB frame that a
// window would show: the bit toggled, the 16 registers programmed, the grid's
// 96 cells drawn and the screen converted to RGB. Beside it, a memcpy of one
// 640x350 RGB frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench_pictures.h"
#include "machine/front_end.h"
#include "support/memory_files.h"
#include "machine/screen_frame.h"
#include "program_harness.h"

namespace quillmar::bench {
namespace {

// Takes the frames a window is handed, then types Space for as long as the
// benchmark wants more: each iteration runs from one Space to the frame of
// the next wait.
class SpaceTimingFrontEnd final : public FrontEnd {
public:
    explicit SpaceTimingFrontEnd(benchmark::State& state) : state_(state) {}

    bool shows_frames() const override { return true; }
    KeyCode wait_key(const ScreenFrame& frame) override {
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
        return state_.KeepRunning() ? keys::space : keys::esc;
    }

private:
    benchmark::State& state_;
};

void key_to_frame(benchmark::State& state) {
    MemoryFiles files("pic.pcx", sample_picture());
    auto front_end = std::make_unique<SpaceTimingFrontEnd>(state);
    const testing::FinishedRun run = testing::ProgramHarness(files, {"pic.pcx"}).front_end(*front_end).run();
    if (run.exit_code != 0) state.SkipWithError(run.standard_error.c_str());
}
BENCHMARK(key_to_frame);

void memcpy_one_frame(benchmark::State& state) {
    constexpr std::size_t frame_bytes = sizeof(ScreenFrame::pixels);
    std::vector<std::uint8_t> from(frame_bytes, 0x5A), to(frame_bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), frame_bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frame_bytes));
}
BENCHMARK(memcpy_one_frame);

}  // namespace
}  // namespace quillmar::bench
