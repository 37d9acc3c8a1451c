// The libFuzzer entry: each input is one whole run of the program (see
// fuzz_input.h for how the bytes are split into a file image and keys). A
// broken invariant aborts, so the fuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

#include "fuzz_input.h"
#include "fuzz_run.h"
#include "run_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmar::fuzzing;
    const FuzzInput input = split_fuzz_input(data, size);
    const FuzzRun run = run_fuzz_input(input);
    if (const std::string broken = broken_invariant(input, run); !broken.empty()) {
        std::fprintf(stderr, "quillmar fuzzer: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
