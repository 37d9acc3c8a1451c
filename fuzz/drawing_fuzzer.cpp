// A second libFuzzer entry: the picture of each input (framed as for the
// program fuzzer, see fuzz_input.h; its keys and file name play no part) is
// drawn twice, by the renderer with the fastest decoder kernel, and one
// decoded byte at a time as the drawing's rule states it. The planes and the
// latches must come out the same; a difference aborts, so the fuzzer keeps
// the input.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "byte_at_a_time_drawing.h"
#include "display/picture_renderer.h"
#include "fuzz_input.h"
#include "opened_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmar;
    const fuzzing::FuzzInput input = fuzzing::split_fuzz_input(data, size);
    if (input.image.size() < header_size) return 0;
    const FailingCall failing =
        input.failing_call == FailingCall::later_read ? FailingCall::later_read : FailingCall::none;
    auto fast = std::make_unique<testing::OpenedPicture>(input.image, failing);
    auto plain = std::make_unique<testing::OpenedPicture>(input.image, failing);

    draw_picture(fast->program.stream, fast->program.file, fast->program.video);
    testing::draw_byte_at_a_time(plain->program.stream, plain->program.file, plain->program.video);

    const EgaCard& drawn = fast->pc.card;
    const EgaCard& reference = plain->pc.card;
    for (int plane = 0; plane < plane_count; ++plane) {
        const auto& got = drawn.planes[static_cast<std::size_t>(plane)];
        const auto& want = reference.planes[static_cast<std::size_t>(plane)];
        const auto mismatch = std::mismatch(got.begin(), got.end(), want.begin());
        if (mismatch.first != got.end()) {
            std::fprintf(stderr, "quillmar drawing fuzzer: plane %d differs first at offset %td\n", plane,
                         mismatch.first - got.begin());
            std::abort();
        }
    }
    if (drawn.latches != reference.latches) {
        std::fprintf(stderr, "quillmar drawing fuzzer: the latches differ\n");
        std::abort();
    }
    return 0;
}
