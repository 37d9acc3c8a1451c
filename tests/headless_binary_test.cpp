// The built program, run as a user runs it, without a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "quillmar_process.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

struct Outcome {
    int exit_code = -1;
    std::string standard_output;
    std::string standard_error;
};

using testing::file_contents;
using testing::shell_quoted;

class HeadlessBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture_ = directory_.path() + "/sample.pcx";
        ASSERT_EQ(std::system((shell_quoted(QUILLMAR_SAMPLE_TOOL) + " " + shell_quoted(picture_)).c_str()), 0);
        original_ = file_contents(picture_);
    }

    // `environment` is put before the command, as in a shell.
    Outcome run(const std::string& environment, const std::string& arguments) {
        const std::string out = directory_.path() + "/out", err = directory_.path() + "/err";
        const std::string command = "env QUILLMAR_DISPLAY=headless " + environment + " " +
                                    shell_quoted(QUILLMAR_BINARY) + " " + arguments + " </dev/null >" +
                                    shell_quoted(out) + " 2>" + shell_quoted(err);
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_contents(out), file_contents(err)};
    }

    testing::TemporaryDirectory directory_;
    std::string picture_;
    std::string original_;
};

TEST_F(HeadlessBinaryTest, NoFilePrintsTheBanner) {
    const Outcome outcome = run("", "");
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.standard_output.rfind("QUILLMAR - palette-editor", 0), 0u);
    EXPECT_EQ(outcome.standard_error, "");
}

TEST_F(HeadlessBinaryTest, EscLeavesTheFileAsItWas) {
    const Outcome outcome = run("QUILLMAR_KEYS='Space Right Space Esc'", picture_);
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.standard_error, "");
    EXPECT_EQ(file_contents(picture_), original_);
}

// Without a window nothing of one is loaded, neither the window module nor
// SDL. The dynamic loader names every library it opens (LD_DEBUG=files).
TEST_F(HeadlessBinaryTest, LoadsNothingOfTheWindow) {
    const Outcome outcome = run("LD_DEBUG=files QUILLMAR_KEYS='Space Esc'", picture_);
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_NE(outcome.standard_error.find("libc.so"), std::string::npos) << "the loader named no library";
    EXPECT_EQ(outcome.standard_error.find("quillmar-window"), std::string::npos) << outcome.standard_error;
    EXPECT_EQ(outcome.standard_error.find("SDL"), std::string::npos) << outcome.standard_error;
}

TEST_F(HeadlessBinaryTest, AddsPcxToANameWithoutADot) {
    const std::string bare = directory_.path() + "/sample";
    const Outcome outcome = run("QUILLMAR_SCREENSHOT=" + directory_.path() + "/shot.png", bare);
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_FALSE(file_contents(directory_.path() + "/shot.png").empty()) << "the picture was shown";
}

TEST_F(HeadlessBinaryTest, NumberedScreenshotAtEveryWait) {
    const std::string pattern = directory_.path() + "/frame-%d.png";
    const Outcome outcome = run("QUILLMAR_KEYS='Space x' QUILLMAR_SCREENSHOT=" + pattern, picture_);
    EXPECT_EQ(outcome.exit_code, 0);
    for (const char* name : {"/frame-0.png", "/frame-1.png", "/frame-2.png"}) {
        EXPECT_FALSE(file_contents(directory_.path() + name).empty()) << name;
    }
    EXPECT_TRUE(file_contents(directory_.path() + "/frame-3.png").empty()) << "the third wait got Esc";
}

TEST_F(HeadlessBinaryTest, MissingFileIsReported) {
    const Outcome outcome = run("", directory_.path() + "/missing.pcx");
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.standard_error,
              "quillmar: cannot open " + directory_.path() + "/missing.pcx: No such file or directory\n");
}

TEST_F(HeadlessBinaryTest, UnknownKeyIsRefusedBeforeAnythingHappens) {
    const Outcome outcome = run("QUILLMAR_KEYS='Space Jump Enter'", picture_);
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.standard_error, "quillmar: QUILLMAR_KEYS: unknown key \"Jump\"\n");
    EXPECT_EQ(file_contents(picture_), original_);
}

}  // namespace
}  // namespace quillmar
