// Preloaded into a program to mark its first frame: the first time
// SDL_RenderPresent returns, the monotonic clock's time in nanoseconds goes
// as 8 bytes to the descriptor named by FIRST_FRAME_FD. It does not load SDL
// itself, so that the program loads SDL when it would anyway.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

using Present = void (*)(void*);

bool marked = false;

void mark_first_frame() {
    marked = true;
    const char* variable = std::getenv("FIRST_FRAME_FD");
    if (variable == nullptr) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t nanoseconds = std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
    (void)!write(std::atoi(variable), &nanoseconds, sizeof nanoseconds);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_RenderPresent(void* renderer) {
    // SDL is loaded by now, maybe privately by a module: ask it by its name.
    static Present real = [] {
        void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
        return sdl != nullptr ? reinterpret_cast<Present>(dlsym(sdl, "SDL_RenderPresent")) : nullptr;
    }();
    if (real == nullptr) std::abort();
    real(renderer);
    if (!marked) mark_first_frame();
}
