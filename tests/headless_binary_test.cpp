// The built program, run as a user runs it, without a window: one table of
// command lines and settings, each with the exit code, the line on standard
// error and what must be on disk afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "quillmar_process.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

using testing::file_contents;
using testing::ProcessOutcome;

// In arguments and settings, "{dir}" stands for the test's directory, which
// holds the sample picture as sample.pcx.
struct HeadlessCase {
    // Also becomes part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores. The rows use designated initializers, which have to follow
    // the order of these fields.
    std::string name{};
    std::vector<std::string> arguments{};
    // Settings of the form NAME=value, added after the one that selects the headless display.
    std::vector<std::string> environment{};
    int exit_code = 0;
    // Left empty, it demands that the program write nothing to standard error.
    std::string standard_error{};     // exactly, unless `any_error_text`
    bool any_error_text = false;
    // Setting this only turns off the comparison with the original bytes, so a row that saves has
    // to look at the new contents in its own check.
    bool saves = false;               // the picture is written; else it must stay as it was
    std::function<void(const ProcessOutcome&, const std::string& dir)> check{};
};

void PrintTo(const HeadlessCase& c, std::ostream* out) { *out << c.name; }

std::string in_directory(std::string text, const std::string& dir) {
    // Each search resumes where the last replacement began, so a text may hold the mark several
    // times, but dir itself must not contain it.
    for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at)) {
        // 5 is the length of the mark {dir}.
        text.replace(at, 5, dir);
    }
    return text;
}

class HeadlessBinaryTest : public ::testing::TestWithParam<HeadlessCase> {};

TEST_P(HeadlessBinaryTest, RunsAsAUserRunsIt) {
    const HeadlessCase& c = GetParam();
    testing::TemporaryDirectory directory;
    const std::string dir = directory.path();
    const std::string picture = dir + "/sample.pcx";
    // Without the sample no later expectation would mean anything, so a failure here ends the
    // case.
    ASSERT_TRUE(testing::make_sample_picture(picture));
    // Read before the program runs, to have the bytes for the comparison at the end.
    const std::string original = file_contents(picture);

    testing::ProcessRequest request;
    for (const std::string& argument : c.arguments) request.arguments.push_back(in_directory(argument, dir));
    request.environment = {"QUILLMAR_DISPLAY=headless"};
    for (const std::string& setting : c.environment) request.environment.push_back(in_directory(setting, dir));
    const ProcessOutcome outcome = run_quillmar(request, dir);

    // The program's own error text is added to a failure, as it usually tells why the exit code
    // differs.
    EXPECT_EQ(outcome.exit_code, c.exit_code) << outcome.standard_error;
    if (!c.any_error_text) {
        EXPECT_EQ(outcome.standard_error, in_directory(c.standard_error, dir));
    }
    // An empty std::function converts to false, so rows without a check skip this.
    if (c.check) c.check(outcome, dir);
    if (!c.saves) {
        EXPECT_EQ(file_contents(picture), original) << "the file changed";
    }
}

// A row that leaves out the exit code and the error text expects 0 and silence. In the last row
// Enter follows the unknown key and saves stays false, so the picture must be unchanged even
// though a save was asked for.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, HeadlessBinaryTest,
    ::testing::Values(
        HeadlessCase{.name = "no_file_prints_the_banner",
                     .check =
                         [](const ProcessOutcome& outcome, const std::string&) {
                             // Searching backwards from position 0 can match only at the very
                             // start, so this tests for a prefix; text in front of the banner
                             // would give npos.
                             EXPECT_EQ(outcome.standard_output.rfind("QUILLMAR - palette-editor", 0), 0u);
                         }},
        HeadlessCase{.name = "esc_leaves_the_file_as_it_was",
                     .arguments = {"{dir}/sample.pcx"},
                     .environment = {"QUILLMAR_KEYS=Space Right Space Esc"}},
        HeadlessCase{.name = "enter_saves",
                     .arguments = {"{dir}/sample.pcx"},
                     .environment = {"QUILLMAR_KEYS=Space Enter"},
                     .saves = true,
                     .check =
                         [](const ProcessOutcome&, const std::string& dir) {
                             // Colour 0's red byte, 00h, is now the low level.
                             EXPECT_EQ(file_contents(dir + "/sample.pcx").at(16), '\x55');
                         }},
        // Without a window nothing of one is loaded, neither the window
        // module nor SDL. The dynamic loader names every library it opens.
        HeadlessCase{.name = "loads_nothing_of_the_window",
                     .arguments = {"{dir}/sample.pcx"},
                     .environment = {"LD_DEBUG=files", "QUILLMAR_KEYS=Space Esc"},
                     .any_error_text = true,
                     .check =
                         [](const ProcessOutcome& outcome, const std::string&) {
                             const std::string& loaded = outcome.standard_error;
                             // Shows that the loader's report did arrive. If it were empty, the
                             // two searches below would find nothing and pass without proving
                             // anything.
                             EXPECT_NE(loaded.find("libc.so"), std::string::npos) << "the loader named no library";
                             EXPECT_EQ(loaded.find("quillmar-window"), std::string::npos) << loaded;
                             EXPECT_EQ(loaded.find("SDL"), std::string::npos) << loaded;
                         }},
        HeadlessCase{.name = "adds_pcx_to_a_name_without_a_dot",
                     .arguments = {"{dir}/sample"},
                     .environment = {"QUILLMAR_SCREENSHOT={dir}/shot.png"},
                     .check =
                         [](const ProcessOutcome&, const std::string& dir) {
                             // The directory holds sample.pcx but no plain sample, so a screenshot
                             // here means that the extension was added before the file was opened.
                             EXPECT_FALSE(file_contents(dir + "/shot.png").empty()) << "the picture was shown";
                         }},
        HeadlessCase{.name = "numbered_screenshot_at_every_wait",
                     .arguments = {"{dir}/sample.pcx"},
                     .environment = {"QUILLMAR_KEYS=Space x", "QUILLMAR_SCREENSHOT={dir}/frame-%d.png"},
                     .check =
                         [](const ProcessOutcome&, const std::string& dir) {
                             // Two keys make three waits: one answered by Space, one by x, and one
                             // that finds the list used up. The numbers start at 0, so the last is
                             // frame-2.
                             for (const char* name : {"/frame-0.png", "/frame-1.png", "/frame-2.png"}) {
                                 EXPECT_FALSE(file_contents(dir + name).empty()) << name;
                             }
                             // A fourth picture would mean that the program went on waiting after
                             // the keys had run out.
                             EXPECT_TRUE(file_contents(dir + "/frame-3.png").empty()) << "the third wait got Esc";
                         }},
        HeadlessCase{.name = "missing_file_is_reported",
                     .arguments = {"{dir}/missing.pcx"},
                     .exit_code = 1,
                     .standard_error = "quillmar: cannot open {dir}/missing.pcx: No such file or directory\n"},
        HeadlessCase{.name = "unknown_key_is_refused_before_anything_happens",
                     .arguments = {"{dir}/sample.pcx"},
                     .environment = {"QUILLMAR_KEYS=Space Jump Enter"},
                     .exit_code = 1,
                     .standard_error = "quillmar: QUILLMAR_KEYS: unknown key \"Jump\"\n"}),
    [](const ::testing::TestParamInfo<HeadlessCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillmar
