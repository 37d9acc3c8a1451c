// Where the program looks for its window module: beside its real file first,
// as the build puts it, then where an installation puts it, relative to the
// program's directory. The dynamic loader names the module it opens
// (LD_DEBUG=files); without a display the run ends once the module is loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "quillmar_process.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

using testing::shell_quoted;

namespace fs = std::filesystem;

// Runs the real program from a temporary bin directory and reads from the dynamic loader's trace
// which window module it opened. Each case says whether the program there is a copy or a symbolic
// link, where modules are placed and which one must be loaded. The fixture works out the paths and
// makes a sample picture; the test then lays out the files, runs the command with its error output
// in a file and searches that text.
enum class Program { copied, symlinked };
enum class Modules { none, beside, installed, both };
// the_build_s stands for the module at QUILLMAR_WINDOW_MODULE itself, not one of the copies made
// in the temporary directory.
enum class Loaded { none, beside, installed, the_build_s };

struct LookupCase {
    const char* name;
    Program program;
    Modules modules;
    Loaded loaded;
};

std::ostream& operator<<(std::ostream& out, const LookupCase& c) { return out << c.name; }

class WindowModuleLookupTest : public ::testing::TestWithParam<LookupCase> {
protected:
    void SetUp() override {
        bin_ = directory_.path() + "/bin";
        beside_ = bin_ + "/quillmar-window.so";
        // Normalized because the path is later searched for as plain text: a directory such as
        // ../lib would otherwise leave "bin/../lib" in it, which does not match "lib" written
        // directly.
        installed_ = (fs::path(bin_) / QUILLMAR_MODULE_DIR_FROM_BINDIR / "quillmar-window.so").lexically_normal();
        fs::create_directories(bin_);
        picture_ = directory_.path() + "/sample.pcx";
        // A fatal failure in SetUp keeps the test body from running, so the program is not started
        // without its picture.
        ASSERT_TRUE(testing::make_sample_picture(picture_));
    }

    testing::TemporaryDirectory directory_;
    std::string bin_, beside_, picture_;
    fs::path installed_;
};

TEST_P(WindowModuleLookupTest, LoadsTheRightModule) {
    const LookupCase& c = GetParam();
    const std::string program = bin_ + "/quillmar";
    if (c.program == Program::copied) {
        fs::copy_file(QUILLMAR_BINARY, program);
    } else {
        // The target must be absolute, since a relative one would be resolved from the link's
        // directory, bin_, and not from where the test runs.
        fs::create_symlink(fs::absolute(QUILLMAR_BINARY), program);
    }
    if (c.modules == Modules::beside || c.modules == Modules::both) {
        fs::copy_file(QUILLMAR_WINDOW_MODULE, beside_);
    }
    if (c.modules == Modules::installed || c.modules == Modules::both) {
        fs::create_directories(installed_.parent_path());
        fs::copy_file(QUILLMAR_WINDOW_MODULE, installed_);
    }

    const std::string errors = directory_.path() + "/errors";
    // Taking the display variables away lets the run end by itself. LD_DEBUG is set through env,
    // so it traces the program and not the shell, and the trace shares standard error with the
    // program's own messages.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "
                                "-u QUILLMAR_DISPLAY -u QUILLMAR_KEYS LD_DEBUG=files " +
                                shell_quoted(program) + " " + shell_quoted(picture_) + " </dev/null >/dev/null 2>" +
                                shell_quoted(errors);
    const int status = std::system(command.c_str());
    const std::string output = testing::file_contents(errors);

    // The space after the name is part of the match, so a longer path that merely begins with this
    // one does not count.
    auto opened = [&output](const std::string& module) {
        return output.find("file=" + module + " ") != std::string::npos;
    };
    switch (c.loaded) {
    case Loaded::none: {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        // The program's own line, apart from the loader's.
        std::string line;
        for (std::size_t at = 0; at < output.size();) {
            const std::size_t end = output.find('\n', at);
            // On a last line without a newline, end is npos and the length is huge; substr cuts it
            // to what is left, and the step below then ends the loop.
            const std::string candidate = output.substr(at, end - at);
            if (candidate.rfind("quillmar: ", 0) == 0) line = candidate;
            at = end == std::string::npos ? output.size() : end + 1;
        }
        EXPECT_NE(line.find(beside_), std::string::npos) << line;
        EXPECT_NE(line.find(installed_.string()), std::string::npos) << line;
        // The program's message names the module paths too, so the search includes the "[0]" that
        // the loader writes after a name.
        EXPECT_EQ(output.find("quillmar-window.so [0]"), std::string::npos) << "a module was opened";
        break;
    }
    case Loaded::beside:
        EXPECT_TRUE(opened(beside_)) << output;
        // Both copies exist in this case, so this shows the order of the search and not just that
        // a module was found.
        EXPECT_FALSE(opened(installed_.string())) << output;
        break;
    case Loaded::installed:
        EXPECT_TRUE(opened(installed_.string())) << output;
        break;
    case Loaded::the_build_s:
        // The link's own directory holds no module here, so this one is found only by following
        // the link to the real program.
        EXPECT_TRUE(opened(QUILLMAR_WINDOW_MODULE)) << output;
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, WindowModuleLookupTest,
    ::testing::Values(
        LookupCase{"CopiedAloneNamesBothPlaces", Program::copied, Modules::none, Loaded::none},
        LookupCase{"InstalledLayout", Program::copied, Modules::installed, Loaded::installed},
        LookupCase{"BesideWinsOverInstalled", Program::copied, Modules::both, Loaded::beside},
        LookupCase{"SymlinkFindsTheRealProgramsModule", Program::symlinked, Modules::none,
                   Loaded::the_build_s}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
