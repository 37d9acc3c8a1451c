// Times a program from its start to its first frame: starts it with
// first_frame_probe preloaded, prints the milliseconds from just before the
// fork to the return of its first SDL_RenderPresent, then ends it with
// SIGTERM.
//
// Usage: first_frame_time PROBE.so PROGRAM [ARGUMENT...]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_frame_time PROBE.so PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    int marks[2];
    if (pipe(marks) != 0) return 1;
    const std::string descriptor = std::to_string(marks[1]);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        close(marks[0]);
        setenv("LD_PRELOAD", argv[1], 1);
        setenv("FIRST_FRAME_FD", descriptor.c_str(), 1);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    close(marks[1]);
    std::int64_t frame = 0;
    pollfd mark{marks[0], POLLIN, 0};
    const bool marked = poll(&mark, 1, 20000) == 1 && read(marks[0], &frame, sizeof frame) == sizeof frame;
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    if (!marked) {
        std::fprintf(stderr, "first_frame_time: %s showed no frame\n", argv[2]);
        return 1;
    }
    const std::int64_t began = std::int64_t{start.tv_sec} * 1000000000 + start.tv_nsec;
    std::printf("%.2f\n", (frame - began) / 1e6);
    return 0;
}
