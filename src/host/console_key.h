// The keyboard before the picture mode: one keystroke typed on the terminal,
// for the usage banner's wait.
#pragma once

#include "machine/console.h"

namespace quillmar {

// Waits for one keystroke on the terminal: raw and without echo when the
// input is a terminal, restored afterwards (also when a signal ends the
// wait); otherwise one byte of the input, or its end. A signal that would end
// the program (Ctrl+C, SIGTERM, a hang-up, ...) ends it once the terminal is
// put back, with that signal's status.
void wait_console_key(int input_fd);

// The console on a descriptor: the program's standard input, or a test's.
class TerminalConsole final : public Console {
public:
    explicit TerminalConsole(int input_fd) : input_fd_(input_fd) {}
    void wait_keystroke() override { wait_console_key(input_fd_); }

private:
    int input_fd_;
};

}  // namespace quillmar
