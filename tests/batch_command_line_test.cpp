// The batch commands' lines as people type them, on the built program:
// options before and after the names, "--", a blank instead of "=", options
// given twice, unknown ones. Each line is refused before anything is read
// or written, or does what it says and no more.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "palette_batch_fixture.h"

namespace quillmar {
namespace {

using testing::file_contents;
using testing::ProcessOutcome;

// Each case runs one command line in a directory holding fresh copies of one picture, then
// compares the exit code, both output streams and the files left on disk with its row of the
// table. Register a starts as 00h in the copies, and a line that takes effect sets it to 63, which
// is 3Fh, so three FF bytes there tell a written picture from one left alone. A second test starts
// four commands with standard output closed and expects the same refusal from each.
struct LineCase {
    const char* name;
    std::vector<std::string> arguments;
    int exit_code;
    std::string out;
    std::string err;
    std::string written;   // of a.pcx and b.pcx, the letters of those whose register a is set to 3Fh
    bool out_begins = false;   // `out` is only how standard output begins
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << c.name; }

// The fixture brings the directory and the way to run the program, WithParamInterface only the row
// of the table; TestWithParam would bring in ::testing::Test a second time. The leading :: is
// needed because quillmar::testing hides the library's namespace here.
class BatchCommandLineTest : public testing::PaletteBatchTest, public ::testing::WithParamInterface<LineCase> {
protected:
    void SetUp() override {
        // The base's set-up goes first, since pic.pcx has to be in the directory before it can be
        // copied. copy_file throws when its source is missing or its target already exists.
        PaletteBatchTest::SetUp();
        std::filesystem::copy_file(directory_ / "pic.pcx", directory_ / "a.pcx");
        std::filesystem::copy_file(directory_ / "pic.pcx", directory_ / "b.pcx");
        std::filesystem::copy_file(directory_ / "pic.pcx", directory_ / "-dash.pcx");
    }
};

const std::string written_a = "a.pcx: 1 register changed, 3 bytes written\n";
const std::string written_b = "b.pcx: 1 register changed, 3 bytes written\n";
// A dry run gives two lines for a picture, the change itself and then the count, where a real run
// gives only the count.
const std::string would_a = "a.pcx: a 00h #000000 -> 3Fh #FFFFFF\na.pcx: would change 1 register, 3 bytes\n";
const std::string would_b = "b.pcx: a 00h #000000 -> 3Fh #FFFFFF\nb.pcx: would change 1 register, 3 bytes\n";
// Only the first line of a listing, so a case using it has to set out_begins.
const std::string listed_a = "a 00h 000000 #000000\n";

std::string refusal(const std::string& why) { return "quillmar: " + why + "\n"; }

TEST_P(BatchCommandLineTest, DoesWhatTheLineSays) {
    const LineCase& c = GetParam();
    const ProcessOutcome outcome = run(c.arguments);
    EXPECT_EQ(outcome.exit_code, c.exit_code) << outcome.standard_error;
    // An output shorter than expected fails here too: substr from 0 stops at its end and does not
    // throw.
    if (c.out_begins) {
        EXPECT_EQ(outcome.standard_output.substr(0, c.out.size()), c.out) << outcome.standard_output;
    } else {
        EXPECT_EQ(outcome.standard_output, c.out);
    }
    // Compared whole in every case, so a line that succeeds must also leave standard error empty.
    EXPECT_EQ(outcome.standard_error, c.err);
    const std::string set_a = std::string("\xff\xff\xff", 3);
    // Both pictures are checked whether or not the line names them. With `written` as "a", a.pcx
    // must hold FF FF FF and b.pcx still 00 00 00; with it empty, as after a dry run or a refusal,
    // both must hold zeros.
    for (const char letter : {'a', 'b'}) {
        const std::string picture = std::string(1, letter) + ".pcx";
        const bool written = c.written.find(letter) != std::string::npos;
        // The zeros are made by count, because a string built from a literal would end at the
        // first of them.
        EXPECT_EQ(register_bytes(picture, 0), written ? set_a : std::string(3, '\0')) << picture;
    }
    // One case names this picture, and only with --dry-run, so its bytes must never change.
    EXPECT_EQ(file_contents(directory_ / "-dash.pcx"), original_);
}

// The same option twice passes when both values agree and is refused when they differ, even if the
// pictures stand before the second one. A file that cannot be opened is another matter: after
// "--", "--dry-run" is a name that fails with exit code 1, but a.pcx, done before it, stays
// written. The names given by the lambda must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, BatchCommandLineTest,
    ::testing::Values(
        LineCase{"options_first", {"--set-palette=63", "a.pcx", "b.pcx"}, 0, written_a + written_b, "", "ab"},
        LineCase{"dry_run_last", {"--set-palette=63", "a.pcx", "b.pcx", "--dry-run"}, 0, would_a + would_b, "", ""},
        LineCase{"dry_run_between", {"--set-palette=63", "a.pcx", "-n", "b.pcx"}, 0, would_a + would_b, "", ""},
        LineCase{"source_after_a_blank", {"--set-palette", "63", "a.pcx", "b.pcx"}, 0, written_a + written_b, "",
                 "ab"},
        LineCase{"command_last", {"a.pcx", "b.pcx", "--set-palette=63"}, 0, written_a + written_b, "", "ab"},
        LineCase{"same_option_twice", {"--set-palette=63", "a.pcx", "--set-palette=63", "b.pcx"}, 0,
                 written_a + written_b, "", "ab"},
        LineCase{"another_source_the_second_time", {"--set-palette=63", "a.pcx", "b.pcx", "--set-palette=1"}, 1, "",
                 refusal("--set-palette is given twice, as \"63\" and \"1\""), ""},
        LineCase{"a_value_for_a_flag", {"--set-palette=63", "a.pcx", "--dry-run=yes"}, 1, "",
                 refusal("--dry-run takes no value, not \"--dry-run=yes\" (see quillmar --help)"), ""},
        LineCase{"an_unknown_letter", {"--set-palette=63", "a.pcx", "b.pcx", "-V"}, 1, "",
                 refusal("unknown option \"-V\" (see quillmar --help)"), ""},
        LineCase{"an_unknown_word", {"--frobnicate", "--set-palette=63", "a.pcx"}, 1, "",
                 refusal("unknown option \"--frobnicate\" (see quillmar --help)"), ""},
        LineCase{"no_source", {"a.pcx", "--set-palette"}, 1, "",
                 refusal("--set-palette needs a value (see quillmar --help)"), ""},
        LineCase{"both_commands", {"--palette", "--set-palette=63", "a.pcx"}, 1, "",
                 refusal("--palette and --set-palette cannot be given together (see quillmar --help)"), ""},
        LineCase{"dry_run_of_a_listing", {"--palette", "-n", "a.pcx"}, 1, "",
                 refusal("--dry-run goes with --set-palette (quillmar --set-palette=SOURCE FILE...)"), ""},
        LineCase{"a_name_after_the_end_of_options", {"--set-palette=63", "--dry-run", "--", "-dash.pcx"}, 0,
                 "-dash.pcx: a 00h #000000 -> 3Fh #FFFFFF\n-dash.pcx: would change 1 register, 3 bytes\n", "",
                 ""},
        LineCase{"options_after_the_end_are_names", {"--set-palette=63", "--", "a.pcx", "--dry-run"}, 1, written_a,
                 "quillmar: cannot open --dry-run: No such file or directory\n", "a"},
        LineCase{"listing_after_the_name", {"a.pcx", "--palette"}, 0, listed_a, "", "", true},
        LineCase{"format_after_a_blank", {"--palette", "a.pcx", "--format", "gpl"}, 0,
                 "GIMP Palette\nName: a.pcx\n", "", "", true},
        LineCase{"two_formats", {"--palette", "--format=gpl", "a.pcx", "--format=json"}, 1, "",
                 refusal("--format is given twice, as \"gpl\" and \"json\""), ""},
        LineCase{"a_format_without_a_listing", {"--format=gpl", "a.pcx"}, 1, "",
                 refusal("--format goes with --palette (quillmar --palette --format=FORMAT FILE...)"), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Nobody would see what a batch did, or the help asked for: each is refused
// before a file is read.
using ClosedOutputTest = testing::PaletteBatchTest;

// All four runs share one directory, so a write by the first would also show in the checks after
// the later ones.
TEST_F(ClosedOutputTest, RefusesEveryCommandThatPrintsBeforeAFileIsRead) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--set-palette=63", "pic.pcx"}, {"--palette", "pic.pcx"}, {"--help"}, {"--version"}}) {
        testing::ProcessRequest request;
        request.arguments = arguments;
        request.working_directory = directory_.path();
        // With no display named, a run that wrongly went on to the editor could not open a window
        // on the desktop.
        request.environment = {"DISPLAY=", "WAYLAND_DISPLAY="};
        // Closed, not sent to a null device, where writes would succeed and nothing would be
        // refused.
        request.close_standard_output = true;
        const ProcessOutcome outcome = testing::run_quillmar(request, directory_.path());
        EXPECT_EQ(outcome.exit_code, 1) << arguments[0];
        EXPECT_EQ(outcome.standard_error, "quillmar: cannot write to standard output: it is closed\n");
        EXPECT_EQ(file_contents(directory_ / "pic.pcx"), original_);
    }
}

}  // namespace
}  // namespace quillmar
