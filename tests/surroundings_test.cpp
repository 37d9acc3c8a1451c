// The built program in surroundings a shell or a small machine hands it:
// standard output full, a file-size limit, too little memory, and SDL told
// to draw nowhere. (Closed standard streams are tried in the window's tests,
// where the X library writes to them while the picture is open.) Each run ends with its reason said
// (where there is anywhere to say it) and the picture as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "quillmar_process.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

using testing::file_contents;
using testing::ProcessOutcome;
using testing::ProcessRequest;

class SurroundingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::make_sample_picture(picture_)) << "no sample picture";
        original_ = file_contents(picture_);
    }
    // Headless, with the keys given, on the picture.
    ProcessRequest headless(const std::string& keys) const {
        ProcessRequest request;
        request.arguments = {picture_};
        request.environment = {"QUILLMAR_DISPLAY=headless", "QUILLMAR_KEYS=" + keys};
        return request;
    }
    ProcessOutcome run(const ProcessRequest& request) { return testing::run_quillmar(request, directory_.path()); }
    std::vector<std::string> files_beside_the_picture() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::TemporaryDirectory directory_;
    const std::string picture_ = directory_ / "pic.pcx";
    std::string original_;
};

// The banner on a full device is not a banner shown.
TEST_F(SurroundingsTest, AUsageTextThatCannotBeWrittenFailsTheRun) {
    ProcessRequest request;
    request.standard_output_file = "/dev/full";
    const ProcessOutcome outcome = run(request);

    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.standard_error, "quillmar: cannot write to standard output: No space left on device\n");
}

// With `ulimit -f 0` every write that would grow a file fails: the save and
// the screenshot say so, instead of the program being killed without a word.
TEST_F(SurroundingsTest, AFileSizeLimitFailsTheSaveWithItsReason) {
    ProcessRequest request = headless("Right Space Enter");
    request.file_size_limit = 0;
    const ProcessOutcome outcome = run(request);

    EXPECT_EQ(outcome.signal, 0) << "killed by signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.standard_error, "quillmar: could not save the palette to " + picture_ + ": File too large\n");
    EXPECT_EQ(file_contents(picture_), original_);
}

TEST_F(SurroundingsTest, AFileSizeLimitFailsTheScreenshotAndLeavesNoFile) {
    ProcessRequest request = headless("Esc");
    const std::string shot = directory_ / "shot.png";
    request.environment.push_back("QUILLMAR_SCREENSHOT=" + shot);
    request.file_size_limit = 0;
    const ProcessOutcome outcome = run(request);

    EXPECT_EQ(outcome.signal, 0) << "killed by signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.standard_error, "quillmar: cannot write the screenshot " + shot + ": File too large\n");
    EXPECT_EQ(files_beside_the_picture(), std::vector<std::string>{"pic.pcx"}) << "a part of the screenshot was left";
    EXPECT_EQ(file_contents(picture_), original_);
}

// Too little memory ends the run in words. Which limit fails an allocation
// depends on the machine, so the limits are stepped up from the lowest at
// which the loader can map the program and its libraries at all (below it
// the loader fails, or crashes, before the program runs).
TEST_F(SurroundingsTest, OutOfMemoryIsSaidInWords) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit would leave";
#else
    constexpr rlim_t step = 16 << 10;
    rlim_t loads = 1 << 20;
    for (;; loads += step) {
        ASSERT_LT(loads, 64u << 20) << "the program never started under a limit";
        ProcessRequest request;
        request.arguments = {"--version"};
        request.address_space_limit = loads;
        if (run(request).exit_code == 0) break;
    }
    bool refused_in_words = false;
    for (rlim_t limit = loads; limit <= loads + (16u << 20) && !refused_in_words; limit += step) {
        ProcessRequest request = headless("Right Space Esc");
        request.address_space_limit = limit;
        const ProcessOutcome outcome = run(request);
        ASSERT_EQ(outcome.signal, 0) << "at " << limit << " bytes: killed by signal " << outcome.signal;
        ASSERT_TRUE(outcome.exit_code == 0 || outcome.exit_code == 1) << "at " << limit << " bytes";
        if (outcome.exit_code == 1) {
            ASSERT_EQ(outcome.standard_error, "quillmar: out of memory\n") << "at " << limit << " bytes";
            refused_in_words = true;
        }
        ASSERT_EQ(file_contents(picture_), original_);
    }
    EXPECT_TRUE(refused_in_words) << "no limit made an allocation fail";
#endif
}

// The shell has split the words already: a quoted blank at either end is
// part of the name, and a name of blanks only names no file.
struct GivenName {
    const char* name;
    std::string argument;
    int exit_code;
    std::string message;   // on standard error
    bool edited;           // " x.pcx" saved; "x.pcx" is never touched
};

std::ostream& operator<<(std::ostream& out, const GivenName& c) { return out << c.name; }

class GivenNameTest : public SurroundingsTest, public ::testing::WithParamInterface<GivenName> {};

TEST_P(GivenNameTest, OpensTheFileNamedAndNoOther) {
    const GivenName& c = GetParam();
    std::filesystem::copy_file(picture_, directory_ / " x.pcx");
    std::filesystem::copy_file(picture_, directory_ / "x.pcx");
    ProcessRequest request = headless("Space Enter");
    request.arguments = {c.argument};
    request.working_directory = directory_.path();
    const ProcessOutcome outcome = run(request);

    EXPECT_EQ(outcome.exit_code, c.exit_code);
    EXPECT_EQ(outcome.standard_error, c.message);
    EXPECT_EQ(file_contents(directory_ / "x.pcx"), original_) << "the file without the blank was written to";
    EXPECT_EQ(file_contents(directory_ / " x.pcx") != original_, c.edited);
}

INSTANTIATE_TEST_SUITE_P(
    Names, GivenNameTest,
    ::testing::Values(GivenName{"leading_blank", " x.pcx", 0, "", true},
                      GivenName{"leading_blank_without_pcx", " x", 0, "", true},
                      GivenName{"trailing_blank", "x.pcx ", 1,
                                "quillmar: cannot open \"x.pcx \": No such file or directory\n", false},
                      GivenName{"blanks_only", "   ", 1,
                                "quillmar: cannot open \"   \": No such file or directory\n", false},
                      GivenName{"empty", "", 1, "quillmar: cannot open \"\": No such file or directory\n",
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

// SDL's drivers that draw nowhere would leave a window waiting for keys
// nobody can type.
struct InvisibleDriver {
    const char* name;
    std::string drivers;
    std::string named;
};

std::ostream& operator<<(std::ostream& out, const InvisibleDriver& c) { return out << c.name; }

class InvisibleDriverTest : public SurroundingsTest, public ::testing::WithParamInterface<InvisibleDriver> {};

TEST_P(InvisibleDriverTest, IsRefusedWithTheWayToRunWithoutAWindow) {
    ProcessRequest request;
    request.arguments = {picture_};
    request.environment = {"SDL_VIDEODRIVER=" + GetParam().drivers};
    request.kill_after = std::chrono::milliseconds(5000);
    const ProcessOutcome outcome = run(request);

    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.standard_error, "quillmar: SDL_VIDEODRIVER=" + GetParam().named +
                                          " shows no window; set QUILLMAR_DISPLAY=headless to run without one\n");
    EXPECT_EQ(file_contents(picture_), original_);
}

INSTANTIATE_TEST_SUITE_P(Drivers, InvisibleDriverTest,
                         ::testing::Values(InvisibleDriver{"dummy", "dummy", "dummy"},
                                           InvisibleDriver{"offscreen_in_capitals", "OFFSCREEN", "OFFSCREEN"},
                                           InvisibleDriver{"dummy_after_x11", "x11,dummy", "dummy"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Headless, the driver SDL would use is never asked for.
TEST_F(SurroundingsTest, AnInvisibleDriverIsNoMatterWithoutAWindow) {
    ProcessRequest request = headless("Esc");
    request.environment.push_back("SDL_VIDEODRIVER=dummy");
    const ProcessOutcome outcome = run(request);

    EXPECT_EQ(outcome.exit_code, 0) << outcome.standard_error;
    EXPECT_EQ(outcome.standard_error, "");
}

// libpng is mapped only for a run that writes a screenshot, as the dynamic
// loader tells (LD_DEBUG=files names every library it opens).
TEST_F(SurroundingsTest, LibpngIsLoadedOnlyForAScreenshot) {
    for (const bool screenshot : {false, true}) {
        ProcessRequest request = headless("Esc");
        request.environment.push_back("LD_DEBUG=files");
        if (screenshot) request.environment.push_back("QUILLMAR_SCREENSHOT=" + (directory_ / "shot.png"));
        const ProcessOutcome outcome = run(request);
        EXPECT_EQ(outcome.exit_code, 0) << outcome.standard_error;
        EXPECT_EQ(outcome.standard_error.find("libpng") != std::string::npos, screenshot)
            << (screenshot ? "with" : "without") << " a screenshot";
    }
    EXPECT_TRUE(std::filesystem::exists(directory_ / "shot.png"));
}

}  // namespace
}  // namespace quillmar
