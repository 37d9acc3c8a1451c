// A run refused for its settings changes nothing: with keys that would save
// the palette (Space Enter), a setting that cannot be used ends the run with
// its line and exit code 1, and the picture is left byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/inotify.h>
#include <unistd.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "quillmar_process.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

namespace fs = std::filesystem;
using testing::file_contents;

// "{dir}" in an argument, a setting or the line stands for the test's
// directory, which holds the sample picture as sample.pcx.
struct RefusedCase {
    // Also becomes the last part of the test's name, so each case needs its own, made of letters,
    // digits and underscores.
    std::string name{};
    // A case that gives its own arguments replaces this list whole; nothing is added to it.
    std::vector<std::string> arguments{"{dir}/sample.pcx"};
    std::vector<std::string> environment{};
    std::string keys = "Space Enter";           // QUILLMAR_KEYS
    // Empty text also picks the branch of the test that expects exit code 0 and a changed picture.
    std::string line{};                       // on standard error; none when the run may save
    // Runs once the sample picture exists and before its bytes are read for the comparison; an
    // empty function is skipped.
    std::function<void(const std::string& dir)> prepare{};
    // Found only once DOS has opened the file for editing: it is closed
    // again unwritten.
    bool opened_for_writing = false;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// Works on its own copy of the text. The 5 below is the length of the placeholder, and each search
// resumes where the last path was put in, so the loop ends only if the directory's own name does
// not hold the placeholder. With dir "/tmp/a", "{dir}/shot.png" becomes "/tmp/a/shot.png"; text
// without the placeholder comes back as it was.
std::string in_directory(std::string text, const std::string& dir) {
    for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at)) {
        text.replace(at, 5, dir);
    }
    return text;
}

// Another name for the sample picture: the same file.
std::function<void(const std::string&)> hard_link(std::string name) {
    // The returned function owns the name, because it is called long after hard_link has returned,
    // when the test runs.
    return [name = std::move(name)](const std::string& dir) {
        const fs::path link = fs::path(dir) / name;
        // A name may bring its own folder: "run-3/shot.png" needs run-3 made first. For a plain
        // name the parent is the test's directory, which exists already, and nothing happens.
        fs::create_directories(link.parent_path());
        // A hard link shares the file itself, so neither comparing the paths as text nor resolving
        // symbolic links shows that the two are one. The sample must exist by now; a failure
        // throws and fails the test.
        fs::create_hard_link(fs::path(dir) / "sample.pcx", link);
    };
}

// Whether a file was opened for writing (and closed) while it was watched.
class WritingWatch {
public:
    // Without IN_NONBLOCK the read below would wait forever when nothing had happened to the file.
    // IN_CLOEXEC keeps the descriptor out of programs started by exec.
    explicit WritingWatch(const std::string& path) : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // IN_CLOSE_WRITE comes when a file that was open for writing is closed, even if nothing
        // was written; opening it only to read gives neither event. The watch is on the file and
        // not on its name, so writing through a hard link counts too.
        if (watch_ >= 0) (void)inotify_add_watch(watch_, path.c_str(), IN_CLOSE_WRITE | IN_MODIFY);
    }
    ~WritingWatch() {
        if (watch_ >= 0) close(watch_);
    }
    // A copy would close the same descriptor a second time.
    WritingWatch(const WritingWatch&) = delete;
    WritingWatch& operator=(const WritingWatch&) = delete;

    bool watching() const { return watch_ >= 0; }
    bool opened_for_writing() const {
        alignas(inotify_event) char events[4096];
        // With no event waiting, read fails at once and the answer is false. Reading takes the
        // events out of the queue, so ask once, after the run has ended.
        return read(watch_, events, sizeof events) > 0;
    }

private:
    // Negative when inotify could not be started.
    int watch_;
};

class RefusedSettingsTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSettingsTest, ChangeNothing) {
    const RefusedCase& c = GetParam();
    testing::TemporaryDirectory directory;
    const std::string dir = directory.path();
    const std::string picture = dir + "/sample.pcx";
    ASSERT_TRUE(testing::make_sample_picture(picture));
    if (c.prepare) c.prepare(dir);
    // Read after the preparation, so that the comparison covers the run alone.
    const std::string original = file_contents(picture);
    // Set up after the test's own writing of the sample, which would otherwise be reported as the
    // program's.
    const WritingWatch watch(picture);
    ASSERT_TRUE(watch.watching());

    testing::ProcessRequest request;
    for (const std::string& argument : c.arguments) request.arguments.push_back(in_directory(argument, dir));
    request.environment = {"QUILLMAR_KEYS=" + c.keys};
    for (const std::string& setting : c.environment) request.environment.push_back(in_directory(setting, dir));
    const testing::ProcessOutcome outcome = run_quillmar(request, dir);

    // The cases without a line are the control: they show that these keys do save, without which
    // an unchanged picture would prove nothing in the others.
    if (c.line.empty()) {
        EXPECT_EQ(outcome.exit_code, 0) << outcome.standard_error;
        EXPECT_NE(file_contents(picture), original) << "the keys did not save";
        return;
    }
    EXPECT_EQ(outcome.exit_code, 1);
    // The whole of standard error is compared, so any further output fails the case as well.
    EXPECT_EQ(outcome.standard_error, in_directory(c.line, dir) + "\n");
    EXPECT_EQ(file_contents(picture), original) << "the file changed";
    // Equal contents do not rule out that the file was opened for writing, or rewritten with the
    // same bytes. The check works both ways: a case that sets the flag fails if the file was never
    // opened so.
    EXPECT_EQ(watch.opened_for_writing(), c.opened_for_writing);
}

const std::string headless = "QUILLMAR_DISPLAY=headless";
// Begins with a space because the cases put it straight after the path.
const std::string over_the_picture = " would overwrite the picture";

// The placeholders stay in the table because each test makes its own directory only when it runs.
// Designated initializers must keep the order in which the fields are declared.
INSTANTIATE_TEST_SUITE_P(
    Settings, RefusedSettingsTest,
    ::testing::Values(
        RefusedCase{.name = "good_settings_save", .environment = {headless, "QUILLMAR_SCREENSHOT={dir}/shot.png"}},
        RefusedCase{.name = "screenshot_is_the_picture",
                    .environment = {headless, "QUILLMAR_SCREENSHOT={dir}/sample.pcx"},
                    .line = "quillmar: the screenshot {dir}/sample.pcx" + over_the_picture},
        RefusedCase{.name = "screenshot_through_a_link_to_its_folder",
                    .environment = {headless, "QUILLMAR_SCREENSHOT={dir}/same/sample.pcx"},
                    .line = "quillmar: the screenshot {dir}/same/sample.pcx" + over_the_picture,
                    .prepare = [](const std::string& dir) { fs::create_directory_symlink(dir, dir + "/same"); }},
        RefusedCase{.name = "screenshot_is_another_name_of_the_file",
                    .environment = {headless, "QUILLMAR_SCREENSHOT={dir}/shot.png"},
                    .line = "quillmar: the screenshot {dir}/shot.png" + over_the_picture,
                    .prepare = hard_link("shot.png")},
        RefusedCase{.name = "screenshot_is_the_name_with_pcx_added",
                    .arguments = {"{dir}/sample"},
                    .environment = {headless, "QUILLMAR_SCREENSHOT={dir}/sample.pcx"},
                    .line = "quillmar: the screenshot {dir}/sample.pcx" + over_the_picture},
        RefusedCase{.name = "a_numbered_screenshot_is_the_picture",
                    .environment = {headless, "QUILLMAR_SCREENSHOT={dir}/shot-%d.png"},
                    .line = "quillmar: the screenshot {dir}/shot-9.png" + over_the_picture,
                    .prepare =
                        [](const std::string& dir) {
                            // The first frame to be written is the one named,
                            // whatever order the folder lists them in.
                            for (const char* number : {"40", "12", "100", "9", "7000", "55", "31", "64"}) {
                                // The lowest number must be named, by value and not as text: 9 is
                                // below 12, though "100" and "12" sort before "9". Here 40 is
                                // linked first and 9 fourth, so taking the first one made gives
                                // the wrong line too.
                                hard_link("shot-" + std::string(number) + ".png")(dir);
                            }
                        }},
        RefusedCase{.name = "a_numbered_folder_holds_the_picture",
                    .environment = {headless, "QUILLMAR_SCREENSHOT={dir}/run-%d/shot.png"},
                    .line = "quillmar: the screenshot {dir}/run-3/shot.png" + over_the_picture,
                    .prepare = hard_link("run-3/shot.png")},
        // The frames are numbered 0, 1, 2...: "07" is never written.
        RefusedCase{.name = "a_number_the_screenshots_never_write",
                    .environment = {headless, "QUILLMAR_SCREENSHOT={dir}/shot-%d.png"},
                    .prepare = hard_link("shot-07.png")},
        // Found only when DOS opens the file in the case it has on disk:
        // the run ends before its first key.
        RefusedCase{.name = "screenshot_is_the_picture_in_another_case",
                    .arguments = {"{dir}/SAMPLE.PCX"},
                    .environment = {headless, "QUILLMAR_SCREENSHOT={dir}/sample.pcx"},
                    .line = "quillmar: the screenshot {dir}/sample.pcx" + over_the_picture,
                    .opened_for_writing = true},
        RefusedCase{.name = "numbered_screenshot_is_the_picture_in_another_case",
                    .arguments = {"{dir}/SAMPLE.PCX"},
                    .environment = {headless, "QUILLMAR_SCREENSHOT={dir}/shot-%d.png"},
                    .line = "quillmar: the screenshot {dir}/shot-5.png" + over_the_picture,
                    .prepare = hard_link("shot-5.png"),
                    .opened_for_writing = true},
        RefusedCase{.name = "unknown_key",
                    .environment = {headless},
                    .keys = "Space Enter Jump",
                    .line = "quillmar: QUILLMAR_KEYS: unknown key \"Jump\""},
        RefusedCase{.name = "key_repeated_too_often",
                    .environment = {headless},
                    .keys = "Space Enter Space*1000000",
                    .line = "quillmar: QUILLMAR_KEYS: \"Space*1000000\": at most 100000 repeats"},
        RefusedCase{.name = "unknown_display",
                    .environment = {"QUILLMAR_DISPLAY=nowhere"},
                    .line = "quillmar: QUILLMAR_DISPLAY must be window or headless, not \"nowhere\""},
        RefusedCase{.name = "window_on_a_driver_without_a_screen",
                    .environment = {"QUILLMAR_DISPLAY=window", "SDL_VIDEODRIVER=dummy"},
                    .line = "quillmar: SDL_VIDEODRIVER=dummy shows no window; set QUILLMAR_DISPLAY=headless to "
                            "run without one"},
        RefusedCase{.name = "unknown_scaling",
                    .environment = {headless, "QUILLMAR_SCALING=blurry"},
                    .line = "quillmar: QUILLMAR_SCALING must be even or nearest, not \"blurry\""},
        RefusedCase{.name = "unknown_error_output",
                    .environment = {headless, "QUILLMAR_ERRORS=printer"},
                    .line = "quillmar: QUILLMAR_ERRORS must be stderr or dialog, not \"printer\""}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillmar
