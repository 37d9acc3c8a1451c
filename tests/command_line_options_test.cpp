// --help (or -h) and --version, answered before anything else is read, and
// only as the whole first argument.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "quillmar_process.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

using testing::shell_quoted;

using testing::ProcessOutcome;
using testing::ProcessRequest;

// For a shell: the build tree may be at a path with blanks.
class CommandLineOptionsTest : public ::testing::Test {
protected:
    // No display, so that a run that went on would fail instead of opening a window.
    ProcessOutcome run(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
        ProcessRequest request;
        request.arguments = std::move(arguments);
        request.environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR="};
        request.environment.insert(request.environment.end(), environment.begin(), environment.end());
        return testing::run_quillmar(request, directory_.path());
    }

    testing::TemporaryDirectory directory_;
};

class HelpOptionTest : public CommandLineOptionsTest, public ::testing::WithParamInterface<const char*> {};

// Help is there even when a setting is wrong: it is what a user reads to put it right.
TEST_P(HelpOptionTest, PrintsTheUsageAndEverySetting) {
    const ProcessOutcome outcome = run({GetParam()}, {"QUILLMAR_KEYS=Jump"});
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.standard_error, "");
    EXPECT_EQ(outcome.standard_output.rfind("Usage: quillmar [--] FILE[.pcx]\n", 0), 0u) << outcome.standard_output;
    for (const char* setting : {"QUILLMAR_DISPLAY=headless", "QUILLMAR_KEYS=", "QUILLMAR_SCREENSHOT=",
                                "QUILLMAR_SCALING=nearest"}) {
        EXPECT_NE(outcome.standard_output.find(setting), std::string::npos) << setting;
    }
    EXPECT_EQ(outcome.standard_output.find("palette-editor"), std::string::npos) << "the banner was shown too";
}

INSTANTIATE_TEST_SUITE_P(Spellings, HelpOptionTest, ::testing::Values("--help", "-h"),
                         [](const auto& info) { return std::string(info.index == 0 ? "long" : "short"); });

TEST_F(CommandLineOptionsTest, VersionPrintsTheProjectVersion) {
    const ProcessOutcome outcome = run({"--version"});
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.standard_output, "quillmar " QUILLMAR_VERSION "\n");
    EXPECT_EQ(outcome.standard_error, "");
}

// A full disk must not pass for a help text written.
TEST_F(CommandLineOptionsTest, AWriteErrorFailsTheHelp) {
    const std::string errors = directory_.path() + "/errors";
    const int status =
        std::system((shell_quoted(QUILLMAR_BINARY) + " --help >/dev/full 2>" + shell_quoted(errors)).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(testing::file_contents(errors).rfind("quillmar: cannot write to standard output: ", 0), 0u)
        << testing::file_contents(errors);
}

// A path that ends in --help is a file name like any other.
TEST_F(CommandLineOptionsTest, APathEndingInHelpNamesAFile) {
    const std::string picture = directory_.path() + "/--help";
    ASSERT_TRUE(testing::make_sample_picture(picture));
    const std::string shot = directory_.path() + "/shot.png";
    const ProcessOutcome outcome =
        run({picture}, {"QUILLMAR_DISPLAY=headless", "QUILLMAR_KEYS=Esc", "QUILLMAR_SCREENSHOT=" + shot});
    EXPECT_EQ(outcome.exit_code, 0) << outcome.standard_error;
    EXPECT_EQ(outcome.standard_output.find("Usage:"), std::string::npos);
    EXPECT_FALSE(testing::file_contents(shot).empty()) << "the picture was shown";
}

struct NotAnOptionCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string error;   // the line on standard error
};

std::ostream& operator<<(std::ostream& out, const NotAnOptionCase& c) { return out << c.name; }

class NotAnOptionTest : public CommandLineOptionsTest, public ::testing::WithParamInterface<NotAnOptionCase> {};

// Named like an option but not the whole first argument: a missing file's
// line, no help or version.
TEST_P(NotAnOptionTest, IsAFileName) {
    const NotAnOptionCase& c = GetParam();
    const ProcessOutcome outcome = run(c.arguments, {"QUILLMAR_DISPLAY=headless"});
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.standard_output, "");
    EXPECT_EQ(outcome.standard_error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, NotAnOptionTest,
    ::testing::Values(
        NotAnOptionCase{"a_path", {"./--version"}, "quillmar: cannot open ./--version: No such file or directory\n"},
        NotAnOptionCase{"a_second_word", {"pic.pcx", "-h"},
                        "quillmar: cannot open \"pic.pcx -h\": No such file or directory (the words are taken as "
                        "one name; QUILLMAR opens one picture at a time)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the first argument can be an option of the editor's: one it does not
// know is refused before anything is opened, and "--" lets a name start
// with "-".
INSTANTIATE_TEST_SUITE_P(
    FirstArguments, NotAnOptionTest,
    ::testing::Values(
        NotAnOptionCase{"an_unknown_letter", {"-V"}, "quillmar: unknown option \"-V\" (see quillmar --help)\n"},
        NotAnOptionCase{"a_dashed_name", {"-dash.pcx"}, "quillmar: unknown option \"-d\" (see quillmar --help)\n"},
        NotAnOptionCase{"an_unknown_word", {"--frobnicate", "pic.pcx"},
                        "quillmar: unknown option \"--frobnicate\" (see quillmar --help)\n"},
        NotAnOptionCase{"a_batch_option", {"--dry-run", "pic.pcx"},
                        "quillmar: --dry-run goes with --set-palette (quillmar --set-palette=SOURCE FILE...)\n"},
        NotAnOptionCase{"a_missing_dashed_name", {"--", "-missing.pcx"},
                        "quillmar: cannot open -missing.pcx: No such file or directory\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// After "--" a picture whose name starts with "-" opens, blanks and all.
TEST_F(CommandLineOptionsTest, ANameAfterTheEndOfOptionsOpens) {
    ASSERT_TRUE(testing::make_sample_picture(directory_.path() + "/-my picture.pcx"));
    const std::string shot = directory_.path() + "/shot.png";
    ProcessRequest request;
    request.arguments = {"--", "-my", "picture"};
    request.working_directory = directory_.path();
    request.environment = {"QUILLMAR_DISPLAY=headless", "QUILLMAR_KEYS=Esc", "QUILLMAR_SCREENSHOT=" + shot};
    const ProcessOutcome outcome = testing::run_quillmar(request, directory_.path());
    EXPECT_EQ(outcome.exit_code, 0) << outcome.standard_error;
    EXPECT_FALSE(testing::file_contents(shot).empty()) << "the picture was shown";
}

}  // namespace
}  // namespace quillmar
