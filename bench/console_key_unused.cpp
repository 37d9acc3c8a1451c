// The terminal's keystroke wait, for the WebAssembly benchmark: the console
// of the PC it sets up must link, but drawing a picture never waits on it,
// and the system calls the real wait makes are not there under emscripten.
#include <cstdio>
#include <cstdlib>

#include "host/console_key.h"

namespace quillmar {

void wait_console_key(int) {
    std::fputs("wasm_draw_benchmark: a keystroke was waited for, which drawing never does\n", stderr);
    std::abort();
}

}  // namespace quillmar
