/*
 * Prepares the process's standard descriptors, file-size signal and out-of-memory handling, each
 * by a call of its own.
 */
#include "host/process_start.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <new>
#include <unistd.h>

namespace quillmar {

ClosedStreams open_closed_standard_streams() {
    ClosedStreams closed;
    // In rising order, as open gives the lowest free number: with 0 and 1 closed, 0 is filled
    // first and 1 comes next.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        (stream == STDIN_FILENO ? closed.input : stream == STDOUT_FILENO ? closed.output : closed.error) = true;
        // The lowest free number, which is this one: those below are open by now.
        const int opened = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != stream) {
            (void)dup2(opened, stream);
            (void)close(opened);
        }
    }
    return closed;
}

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {

[[noreturn]] void end_out_of_memory() {
    // Static text and a bare write need no allocation; _exit then leaves without running exit
    // handlers or flushing streams.
    static constexpr char line[] = "quillmar: out of memory\n";
    (void)!write(STDERR_FILENO, line, sizeof line - 1);
    _exit(1);
}

}  // namespace

void end_in_words_when_out_of_memory() { std::set_new_handler(end_out_of_memory); }

}  // namespace quillmar
