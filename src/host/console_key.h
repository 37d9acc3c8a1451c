// The keyboard before the picture mode: one keystroke typed on the terminal,
// for the usage banner's wait.
#pragma once

namespace quillmar {

// Waits for one keystroke on the terminal: raw and without echo when the
// input is a terminal, restored afterwards (also when a signal ends the
// wait); otherwise one byte of the input, or its end. A signal that would end
// the program (Ctrl+C, SIGTERM, a hang-up, ...) ends it once the terminal is
// put back, with that signal's status.
void wait_console_key(int input_fd);

}  // namespace quillmar
