#include "platform/console_key.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

namespace quillmar {

namespace {

// Ctrl+C and SIGTERM during the wait end the wait like a key, so that the
// terminal is put back and the program ends through its own path.
void ignore_for_wait(int) {}

// The two signals are held back from before the terminal is made raw and let
// in only by the wait itself, atomically: one that comes while the terminal
// is being set up still ends the wait, where a handler that took it before
// the read began would leave the read waiting for a key.
class SignalsEndWait {
public:
    SignalsEndWait() {
        sigset_t ending;
        sigemptyset(&ending);
        sigaddset(&ending, SIGINT);
        sigaddset(&ending, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &ending, &outside_wait_);
        struct sigaction action {};
        action.sa_handler = ignore_for_wait;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;   // no SA_RESTART: the wait returns EINTR
        sigaction(SIGINT, &action, &old_interrupt_);
        sigaction(SIGTERM, &action, &old_terminate_);
    }
    ~SignalsEndWait() {
        // One that came after the wait ended is taken here, still by the
        // handler that ignores it, so that it cannot kill the program on its
        // way out.
        pthread_sigmask(SIG_SETMASK, &outside_wait_, nullptr);
        sigaction(SIGINT, &old_interrupt_, nullptr);
        sigaction(SIGTERM, &old_terminate_, nullptr);
    }
    SignalsEndWait(const SignalsEndWait&) = delete;
    SignalsEndWait& operator=(const SignalsEndWait&) = delete;

    // Waits until `fd` can be read without blocking (a byte, its end or an
    // error) or a signal comes; true for the former.
    bool wait_for_input(int fd) const {
        pollfd input{fd, POLLIN, 0};
        return ppoll(&input, 1, nullptr, &outside_wait_) > 0;
    }

private:
    sigset_t outside_wait_ {};
    struct sigaction old_interrupt_ {};
    struct sigaction old_terminate_ {};
};

}  // namespace

void wait_console_key(int input_fd) {
    SignalsEndWait signals;
    unsigned char byte = 0;
    termios saved {};
    const bool terminal = isatty(input_fd) && tcgetattr(input_fd, &saved) == 0;
    if (terminal) {
        termios raw = saved;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(input_fd, TCSANOW, &raw);
    }
    // Any outcome ends the wait: a byte, the end of the input, an error, a signal.
    if (signals.wait_for_input(input_fd)) (void)!read(input_fd, &byte, 1);
    if (terminal) {
        // An arrow or function key sends several bytes; the rest of them must
        // not spill into the shell after the program ends.
        tcflush(input_fd, TCIFLUSH);
        tcsetattr(input_fd, TCSANOW, &saved);
    }
}

}  // namespace quillmar
