// The usage path on a real (pseudo-)terminal: while the banner waits for its
// key the terminal is raw and silent, and however the wait ends, a key, Ctrl+C
// or a signal from elsewhere, the terminal must be handed back to the shell
// as it was, with nothing typed left over in its input.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quillmar {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto patience = std::chrono::seconds(10);

bool same_settings(const termios& a, const termios& b) {
    if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag || a.c_lflag != b.c_lflag) {
        return false;
    }
    for (std::size_t i = 0; i < NCCS; ++i) {
        if (a.c_cc[i] != b.c_cc[i]) return false;
    }
    return cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

bool raw_and_silent(const termios& settings) { return (settings.c_lflag & (ICANON | ECHO)) == 0; }

// A pseudo-terminal pair; the test holds both ends, so the terminal's
// settings can still be read after the program on it has ended.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        const char* name = ptsname(master_);
        if (name == nullptr) return;
        slave_name_ = name;
        slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    }
    ~PseudoTerminal() {
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ready() const { return slave_ >= 0; }
    int master() const { return master_; }
    int slave() const { return slave_; }
    const std::string& slave_name() const { return slave_name_; }

    termios settings() const {
        termios now {};
        tcgetattr(slave_, &now);
        return now;
    }

    // Everything the program has written until `expected` shows up, or until
    // the patience runs out.
    std::string read_until(const std::string& expected) {
        const auto deadline = Clock::now() + patience;
        while (output_.find(expected) == std::string::npos && Clock::now() < deadline) {
            pollfd ready_to_read{master_, POLLIN, 0};
            if (poll(&ready_to_read, 1, 50) <= 0) continue;
            char chunk[512];
            const ssize_t got = read(master_, chunk, sizeof chunk);
            if (got <= 0) break;
            output_.append(chunk, static_cast<std::size_t>(got));
        }
        return output_;
    }

    // One complete line typed after the program ended, as the shell then
    // reads it: anything the program left unread comes out in front of it.
    std::string line_the_shell_gets() {
        if (write(master_, "\n", 1) != 1) return "(cannot type)";
        pollfd ready_to_read{slave_, POLLIN, 0};
        if (poll(&ready_to_read, 1, 2000) <= 0) return "(nothing arrived)";
        char chunk[64];
        const ssize_t got = read(slave_, chunk, sizeof chunk);
        return got > 0 ? std::string(chunk, static_cast<std::size_t>(got)) : "(read failed)";
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slave_name_;
    std::string output_;
};

// Starts quillmar without arguments in a session of its own, the pseudo-
// terminal its controlling terminal and its standard input, output and error.
pid_t start_on_terminal(const PseudoTerminal& terminal) {
    std::string program = QUILLMAR_BINARY, display = "QUILLMAR_DISPLAY=headless";
    char* argv[] = {program.data(), nullptr};
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).rfind("QUILLMAR_", 0) != 0) envp.push_back(*entry);
    }
    envp.push_back(display.data());
    envp.push_back(nullptr);
    const char* slave_name = terminal.slave_name().c_str();

    const pid_t child = fork();
    if (child == 0) {
        if (setsid() < 0) _exit(126);
        const int tty = open(slave_name, O_RDWR);   // becomes the controlling terminal
        if (tty < 0 || dup2(tty, 0) < 0 || dup2(tty, 1) < 0 || dup2(tty, 2) < 0) _exit(126);
        if (tty > 2) close(tty);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    return child;
}

// The exit status, or nothing when it had to be killed.
std::optional<int> wait_for_end(pid_t child) {
    const auto deadline = Clock::now() + patience;
    int status = 0;
    while (Clock::now() < deadline) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) return status;
        if (ended < 0 && errno != EINTR) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return std::nullopt;
}

struct WaitEnd {
    const char* name;
    int signal;           // sent to the program, or 0
    std::string typed;    // written to the terminal, or ""
    int ends_by;          // the signal that ends the program, or 0 for exit 0
};

void PrintTo(const WaitEnd& c, std::ostream* out) { *out << c.name; }

class TerminalRestoreTest : public ::testing::TestWithParam<WaitEnd> {};

TEST_P(TerminalRestoreTest, UsageWaitHandsTheTerminalBackAsItWas) {
    const WaitEnd& c = GetParam();
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ready()) << "no pseudo-terminal: " << std::strerror(errno);
    const termios before = terminal.settings();
    ASSERT_FALSE(raw_and_silent(before));

    const pid_t child = start_on_terminal(terminal);
    ASSERT_GT(child, 0);
    const std::string last_line = "<Esc> - exit without save of palette.";
    const std::string shown = terminal.read_until(last_line);
    // The signal goes the moment the terminal turns raw, while the program may
    // still be between setting the terminal up and beginning to wait.
    bool raw_seen = false;
    for (const auto deadline = Clock::now() + patience; !raw_seen && Clock::now() < deadline;) {
        raw_seen = raw_and_silent(terminal.settings());
    }
    if (c.signal != 0) kill(child, c.signal);
    if (!c.typed.empty()) {
        ASSERT_EQ(write(terminal.master(), c.typed.data(), c.typed.size()),
                  static_cast<ssize_t>(c.typed.size()));
    }
    const std::optional<int> status = wait_for_end(child);

    EXPECT_NE(shown.find(last_line), std::string::npos) << "the banner did not come: " << shown;
    EXPECT_TRUE(raw_seen) << "the wait never made the terminal raw and silent";
    ASSERT_TRUE(status.has_value()) << "still waiting after 10 s";
    if (c.ends_by == 0) {
        EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
        EXPECT_EQ(WIFEXITED(*status) ? WEXITSTATUS(*status) : -1, 0);
    } else {
        // The shell that started it must see the signal, to stop a loop of runs.
        EXPECT_TRUE(WIFSIGNALED(*status)) << "exited with " << (WIFEXITED(*status) ? WEXITSTATUS(*status) : -1);
        EXPECT_EQ(WIFSIGNALED(*status) ? WTERMSIG(*status) : 0, c.ends_by);
    }
    EXPECT_TRUE(same_settings(terminal.settings(), before)) << "the terminal was not put back";
    EXPECT_EQ(terminal.line_the_shell_gets(), "\n") << "typed bytes were left for the shell";
}

INSTANTIATE_TEST_SUITE_P(
    WaysToEndTheWait, TerminalRestoreTest,
    ::testing::Values(WaitEnd{"sigint", SIGINT, "", SIGINT},
                      WaitEnd{"sigterm", SIGTERM, "", SIGTERM},
                      WaitEnd{"sighup", SIGHUP, "", SIGHUP},
                      WaitEnd{"sigquit", SIGQUIT, "", SIGQUIT},
                      WaitEnd{"sigalrm", SIGALRM, "", SIGALRM},
                      WaitEnd{"sigusr1", SIGUSR1, "", SIGUSR1},
                      WaitEnd{"ctrl_c_typed", 0, "\x03", SIGINT},
                      WaitEnd{"key_typed", 0, "x", 0},
                      WaitEnd{"arrow_key_typed", 0, "\x1b[A", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
