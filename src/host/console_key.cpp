#include "host/console_key.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

namespace quillmar {

namespace {

// The signals that would end the program while it waits with the terminal
// raw. They are held back from before the terminal is made raw and read as
// input by the wait, so that the terminal is put back before the one that
// came ends the program as it would have.
constexpr int ending_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};

class SignalsHeldBack {
public:
    SignalsHeldBack() {
        sigemptyset(&ending_);
        for (const int signal : ending_signals) sigaddset(&ending_, signal);
        pthread_sigmask(SIG_BLOCK, &ending_, &outside_wait_);
        // Without it the wait sees no signal: they stay held back until the
        // wait ends, and then end the program with the terminal put back.
        descriptor_ = signalfd(-1, &ending_, SFD_CLOEXEC | SFD_NONBLOCK);
    }
    ~SignalsHeldBack() {
        if (descriptor_ >= 0) close(descriptor_);
        // One that came after the wait ended is delivered here, as it would
        // have been had the program not waited.
        pthread_sigmask(SIG_SETMASK, &outside_wait_, nullptr);
    }
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

    // Waits until `input_fd` can be read without blocking (a byte, its end
    // or an error) or a signal comes; the signal, or 0 for the former.
    int wait_for_input(int input_fd) const {
        pollfd watched[2] = {{input_fd, POLLIN, 0}, {descriptor_, POLLIN, 0}};
        const nfds_t count = descriptor_ >= 0 ? 2 : 1;
        while (poll(watched, count, -1) < 0 && errno == EINTR) {
        }
        signalfd_siginfo taken {};
        if (count == 2 && (watched[1].revents & POLLIN) != 0 &&
            read(descriptor_, &taken, sizeof taken) == static_cast<ssize_t>(sizeof taken)) {
            return static_cast<int>(taken.ssi_signo);
        }
        return 0;
    }

    // Ends the program by `signal` as if it had never been held back.
    [[noreturn]] void end_by(int signal) const {
        std::signal(signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        raise(signal);
        pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        _exit(128 + signal);   // not reached: the default action ends the program
    }

private:
    sigset_t ending_ {};
    sigset_t outside_wait_ {};
    int descriptor_ = -1;
};

}  // namespace

void wait_console_key(int input_fd) {
    SignalsHeldBack signals;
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
    const int signal = signals.wait_for_input(input_fd);
    if (signal == 0) (void)!read(input_fd, &byte, 1);
    if (terminal) {
        // An arrow or function key sends several bytes; the rest of them must
        // not spill into the shell after the program ends.
        tcflush(input_fd, TCIFLUSH);
        tcsetattr(input_fd, TCSANOW, &saved);
    }
    if (signal != 0) signals.end_by(signal);
}

}  // namespace quillmar
