// The built quillmar run as a child process, as a user runs it without a
// window: its output kept in files, its wall time measured, and killed when it
// runs far too long, so that a hang fails the test instead of blocking it.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "temporary_directory.h"

extern char** environ;

namespace quillmar::testing {

// The whole contents of a file, or "" when it cannot be read.
inline std::string file_contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `text` as one word of a shell command, whatever blanks or quotes it holds.
inline std::string shell_quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Makes the sample picture at `path` with the build's own tool; false when
// the tool failed.
inline bool make_sample_picture(const std::string& path) {
    return std::system((shell_quoted(QUILLMAR_SAMPLE_TOOL) + " " + shell_quoted(path)).c_str()) == 0;
}

struct UserAndGroup {
    uid_t user;
    gid_t group;
};

struct ProcessRequest {
    std::string program = QUILLMAR_BINARY;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;    // NAME=value, over the test's own
    std::optional<UserAndGroup> run_as;      // needs root
    std::chrono::milliseconds kill_after{10000};
    // Surroundings a shell can give the run.
    std::string working_directory;               // the test's own when empty
    std::string standard_output_file;            // written instead of the kept output, as `>/dev/full`
    bool close_standard_output = false;          // started without one, as `>&-`
    std::optional<rlim_t> file_size_limit;       // bytes, as `ulimit -f` sets it in blocks
    std::optional<rlim_t> address_space_limit;   // bytes, as `ulimit -v` sets it in KiB
};

struct ProcessOutcome {
    int exit_code = -1;       // -1 when it did not exit by itself
    int signal = 0;           // the signal that ended it, if one did
    bool killed_for_taking_too_long = false;
    double seconds = 0;       // wall time from the start to the end
    std::string standard_output;
    std::string standard_error;
};

// A copy of the built program that every user may run, made once: the build
// tree may lie where only root can reach it (a clone in /root). Empty when it
// cannot be made.
inline const std::string& program_for_every_user() {
    static const TemporaryDirectory directory;
    static const std::string program = [] {
        const std::string copy = directory / "quillmar";
        std::error_code error;
        std::filesystem::copy_file(QUILLMAR_BINARY, copy, error);
        const bool usable =
            !error && chmod(copy.c_str(), 0755) == 0 && chmod(directory.path().c_str(), 0755) == 0;
        return usable ? copy : std::string();
    }();
    return program;
}

// An unprivileged user who can run `program`, for tests that need one: root
// may write any file. None when there is no such user.
inline std::optional<UserAndGroup> unprivileged_user(const std::string& program) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr || nobody->pw_uid == 0) return std::nullopt;
    const UserAndGroup user{nobody->pw_uid, nobody->pw_gid};
    const pid_t probe = fork();
    if (probe == 0) {
        const bool dropped = setgroups(0, nullptr) == 0 && setgid(user.group) == 0 && setuid(user.user) == 0;
        _exit(dropped && access(program.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    if (probe < 0 || waitpid(probe, &status, 0) != probe || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return user;
}

// Makes the run an ordinary user's when the tests run as root, who may write
// any file: that user runs a copy of the program and may reach `directory`.
// False when there is no user to run as.
inline bool run_as_ordinary_user(ProcessRequest& request, const std::string& directory) {
    if (geteuid() != 0) return true;
    const std::string& program = program_for_every_user();
    if (program.empty()) return false;
    request.run_as = unprivileged_user(program);
    request.program = program;
    return request.run_as && chmod(directory.c_str(), 0755) == 0;
}

// One of the child's outputs as the test keeps it: in a file, or, for a run
// under a file-size limit, which no file of the run may grow past, in a pipe
// read once the run has ended (the few lines such a run writes fit in it).
class KeptOutput {
public:
    KeptOutput(const std::string& path, bool through_pipe) : path_(path) {
        if (!through_pipe) {
            child_end_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            return;
        }
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        pipe_end_ = ends[0];
        child_end_ = ends[1];
    }
    ~KeptOutput() {
        close_child_end();
        if (pipe_end_ >= 0) close(pipe_end_);
    }
    KeptOutput(const KeptOutput&) = delete;
    KeptOutput& operator=(const KeptOutput&) = delete;

    bool ready() const { return child_end_ >= 0; }
    int child_end() const { return child_end_; }
    void close_child_end() {
        if (child_end_ >= 0) close(child_end_);
        child_end_ = -1;
    }
    // Everything the run wrote; its end of the pipe must be closed by now.
    std::string text() const {
        if (pipe_end_ < 0) return file_contents(path_);
        std::string kept;
        char chunk[4096];
        for (ssize_t got; (got = read(pipe_end_, chunk, sizeof chunk)) != 0;) {
            if (got > 0) kept.append(chunk, static_cast<std::size_t>(got));
            else if (errno != EINTR) break;
        }
        return kept;
    }

private:
    std::string path_;
    int child_end_ = -1;
    int pipe_end_ = -1;
};

// Runs quillmar with its input at its end; `scratch` is a directory for the
// output files.
inline ProcessOutcome run_quillmar(const ProcessRequest& request, const std::string& scratch) {
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe between fork and exec.
    std::vector<std::string> argument_text{request.program};
    argument_text.insert(argument_text.end(), request.arguments.begin(), request.arguments.end());
    std::vector<std::string> environment_text;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // The test's own QUILLMAR_* settings must not leak into the run.
        if (std::string(*entry).rfind("QUILLMAR_", 0) != 0) environment_text.emplace_back(*entry);
    }
    environment_text.insert(environment_text.end(), request.environment.begin(), request.environment.end());
    std::vector<char*> argv, envp;
    for (std::string& text : argument_text) argv.push_back(text.data());
    for (std::string& text : environment_text) envp.push_back(text.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    const bool through_pipes = request.file_size_limit.has_value();
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    KeptOutput output(scratch + "/standard_output", through_pipes);
    KeptOutput error(scratch + "/standard_error", through_pipes);
    const int output_file = request.standard_output_file.empty()
                                ? -1
                                : open(request.standard_output_file.c_str(), O_WRONLY | O_CLOEXEC);
    ProcessOutcome outcome;
    if (input < 0 || !output.ready() || !error.ready() || (!request.standard_output_file.empty() && output_file < 0)) {
        outcome.standard_error = "the test could not make its output files in " + scratch;
        return outcome;
    }

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (dup2(input, 0) < 0 || dup2(output_file >= 0 ? output_file : output.child_end(), 1) < 0 ||
            dup2(error.child_end(), 2) < 0) {
            _exit(126);
        }
        if (request.close_standard_output) close(1);
        if (!request.working_directory.empty() && chdir(request.working_directory.c_str()) != 0) _exit(126);
        if (request.run_as) {
            if (setgroups(0, nullptr) != 0 || setgid(request.run_as->group) != 0 ||
                setuid(request.run_as->user) != 0) {
                _exit(126);
            }
        }
        if (request.file_size_limit) {
            const rlimit limit{*request.file_size_limit, *request.file_size_limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        if (request.address_space_limit) {
            const rlimit limit{*request.address_space_limit, *request.address_space_limit};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(input);
    output.close_child_end();
    error.close_child_end();
    if (output_file >= 0) close(output_file);
    if (child < 0) {
        outcome.standard_error = "the test could not start " + request.program;
        return outcome;
    }

    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) break;
        if (ended < 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() - start > request.kill_after) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            outcome.killed_for_taking_too_long = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (WIFEXITED(status) && !outcome.killed_for_taking_too_long) outcome.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    outcome.standard_output = output.text();
    outcome.standard_error = error.text();
    return outcome;
}

// The built program run in `directory` with `arguments`, with no display to
// find: for the commands that never open one.
inline ProcessOutcome run_without_display_in(const std::string& directory, std::vector<std::string> arguments) {
    ProcessRequest request;
    request.arguments = std::move(arguments);
    request.working_directory = directory;
    request.environment = {"DISPLAY=", "WAYLAND_DISPLAY="};
    return run_quillmar(request, directory);
}

}  // namespace quillmar::testing
