#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <unistd.h>
#include <vector>

#include "driver/usage_banner.h"
#include "picture/picture_stream.h"
#include "support/memory_files.h"
#include "pcx_builder.h"
#include "program_harness.h"
#include "recording_front_end.h"

namespace quillmar {
namespace {

using testing::ProgramHarness;
using testing::RecordingFrontEnd;

// The smallest file the program takes: a header, no picture data.
std::vector<std::uint8_t> header_only_picture() {
    std::vector<std::uint8_t> image(128, 0);
    image[0] = 0x0A;   // ZSoft
    image[2] = 1;      // run-length encoded
    image[3] = 1;      // bits per pixel
    image[65] = 4;     // planes
    image[66] = 1;     // BytesPerLine
    return image;
}

// Counts the switches into and out of the picture mode.
class CountingFrontEnd : public FrontEnd {
public:
    Fault entered_graphics_mode() override {
        ++entered;
        return refuse ? Fault::because("no display here") : Fault{};
    }
    void leaving_graphics_mode(const ScreenFrame&) override { ++left; }
    int entered = 0;
    int left = 0;
    bool refuse = false;
};

struct OpenCase {
    const char* name;
    std::string file_present;
    std::vector<std::string> arguments;
    std::vector<std::string> names_tried;
    int exit_code;
    std::string message;   // the line on standard error, without its newline
    int mode_switches;
    int open_error = 0;   // every open fails with this errno, when it is not 0
};

std::ostream& operator<<(std::ostream& out, const OpenCase& c) { return out << c.name; }

class OpenSequenceTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenSequenceTest, OpensAsTypedThenWithPcx) {
    const OpenCase& c = GetParam();
    MemoryFiles files(c.file_present, header_only_picture());
    if (c.open_error != 0) files.fail(FailingCall::open, c.open_error);
    CountingFrontEnd front_end;
    auto run = ProgramHarness(files, c.arguments).front_end(front_end).run();

    EXPECT_EQ(files.names_tried(), c.names_tried);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.standard_error, c.message.empty() ? "" : c.message + "\n");
    EXPECT_EQ(front_end.entered, c.mode_switches);
    EXPECT_EQ(front_end.left, c.mode_switches);
    EXPECT_EQ(run.pc->bios_video.current_mode(), text_mode_03h);
    EXPECT_FALSE(files.is_open());
    EXPECT_EQ(files.image(), header_only_picture()) << "Esc must leave the file as it was";
}

// Too long for ".pcx" to be added within the 4,095 bytes Linux opens.
const std::string name_4092(4092, 'n');

// What a name joined from several arguments gets when nothing of it opens.
const std::string several_words_note = " (the words are taken as one name; QUILLMAR opens one picture at a time)";

INSTANTIATE_TEST_SUITE_P(
    Names, OpenSequenceTest,
    ::testing::Values(
        OpenCase{"as_typed_missing_pcx_present", "pic.pcx", {"pic"}, {"pic", "pic.pcx"}, 0, "", 1},
        OpenCase{"as_typed_present_pcx_not_tried", "pic", {"pic"}, {"pic"}, 0, "", 1},
        OpenCase{"trailing_dot_gets_no_extension", "pic.pcx", {"pic."}, {"pic."}, 1,
                 "quillmar: cannot open pic.: No such file or directory", 1},
        OpenCase{"dot_in_directory_part", "pic.pcx", {"..\\pictures\\pic"}, {"..\\pictures\\pic"}, 1,
                 "quillmar: cannot open ..\\pictures\\pic: No such file or directory", 1},
        OpenCase{"further_words_are_part_of_the_name", "a.pcx b", {"a.pcx", "b"}, {"a.pcx b"}, 0, "", 1},
        // Blanks alone, or nothing, name no file: nothing is tried, not even ".pcx".
        OpenCase{"blanks_only", "pic", {"", "", ""}, {}, 1,
                 "quillmar: cannot open \"  \": No such file or directory" + several_words_note, 1},
        // Several words that open nothing were most likely meant as several
        // pictures (a shell's *.pcx): the line says how they were taken.
        OpenCase{"several_words_opening_nothing_are_told_so", "a.pcx", {"a.pcx", "b.pcx"}, {"a.pcx b.pcx"}, 1,
                 "quillmar: cannot open \"a.pcx b.pcx\": No such file or directory" + several_words_note, 1},
        OpenCase{"several_words_are_told_so_after_the_pcx_retry", "pic", {"my", "pic"}, {"my pic", "my pic.pcx"}, 1,
                 "quillmar: cannot open \"my pic\": No such file or directory" + several_words_note, 1},
        OpenCase{"several_words_refused_are_told_so", "a b", {"a", "b"},
                 {"a b", "a b (read-only)", "a b.pcx", "a b.pcx (read-only)"}, 1,
                 "quillmar: cannot open \"a b\": Permission denied" + several_words_note, 1, EACCES},
        OpenCase{"one_argument_with_blanks_is_no_several_words", "pic", {"my pic.pcx"}, {"my pic.pcx"}, 1,
                 "quillmar: cannot open my pic.pcx: No such file or directory", 1},
        OpenCase{"empty_name", ".pcx", {""}, {}, 1, "quillmar: cannot open \"\": No such file or directory", 1},
        // The shell split the words: a blank the user quoted is part of the name.
        OpenCase{"quoted_leading_blank", "pic.pcx", {" pic.pcx"}, {" pic.pcx"}, 1,
                 "quillmar: cannot open \" pic.pcx\": No such file or directory", 1},
        OpenCase{"quoted_leading_blank_is_found", " pic.pcx", {" pic.pcx"}, {" pic.pcx"}, 0, "", 1},
        OpenCase{"leading_tab", "pic", {"\tpic"}, {"\tpic", "\tpic.pcx"}, 1,
                 "quillmar: cannot open \\x09pic: No such file or directory", 1},
        // A name in other capitals is found when nothing has the exact name.
        OpenCase{"case_ignored_through_the_pcx_retry", "PIC.PCX", {"pic"}, {"pic", "pic.pcx", "PIC.PCX"}, 0, "", 1},
        OpenCase{"folder_taken_as_typed", "Dir/pic.pcx", {"dir/PIC.PCX"}, {"dir/PIC.PCX"}, 1,
                 "quillmar: cannot open dir/PIC.PCX: No such file or directory", 1},
        OpenCase{"no_room_for_pcx", name_4092 + ".pcx", {name_4092}, {name_4092}, 1,
                 "quillmar: cannot open " + name_4092 + ": No such file or directory", 1},
        OpenCase{"long_command_line_is_one_name", std::string(60, 'n') + " " + std::string(70, 'n'),
                 {std::string(60, 'n'), std::string(70, 'n')}, {std::string(60, 'n') + " " + std::string(70, 'n')},
                 0, "", 1},
        OpenCase{"name_too_long_is_refused_like_a_failed_open", "pic", {std::string(4096, 'n')}, {}, 1,
                 "quillmar: cannot open " + std::string(4092, 'n') + "...: File name too long", 1},
        OpenCase{"arguments_longer_than_the_command_tail", "pic", {std::string(9000, 'n')}, {}, 1,
                 "quillmar: cannot open " + std::string(4092, 'n') + "...: File name too long", 1},
        OpenCase{"several_words_too_long_are_told_so", "pic", {std::string(3000, 'n'), std::string(3000, 'n')}, {}, 1,
                 "quillmar: cannot open \"" + std::string(3000, 'n') + " " + std::string(1091, 'n') +
                     "...\": File name too long" + several_words_note,
                 1},
        // A file that is there but may not even be read says more than the
        // ".pcx" name tried after it. Each refusal is tried again for reading.
        OpenCase{"unreadable_as_typed_is_named_not_the_pcx", "pic", {"pic"},
                 {"pic", "pic (read-only)", "pic.pcx", "pic.pcx (read-only)"}, 1,
                 "quillmar: cannot open pic: Permission denied", 1, EACCES},
        OpenCase{"unreadable_with_a_dot", "pic.pcx", {"pic.pcx"}, {"pic.pcx", "pic.pcx (read-only)"}, 1,
                 "quillmar: cannot open pic.pcx: Permission denied", 1, EACCES}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a command with no argument shows the banner; an empty argument is a
// name that names no file.
TEST(ProgramFlow, NoArgumentPrintsTheBannerAndWaitsForOneKey) {
    MemoryFiles files("x", header_only_picture());
    CountingFrontEnd front_end;
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    ASSERT_EQ(write(pipe_ends[1], "kq", 2), 2);
    auto run = ProgramHarness(files, {}).front_end(front_end).console(pipe_ends[0]).run();

    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.standard_output + "$", usage_banner);
    EXPECT_TRUE(files.names_tried().empty());
    EXPECT_EQ(front_end.entered, 0) << "the display is not touched";
    char rest = 0;
    close(pipe_ends[1]);
    EXPECT_EQ(read(pipe_ends[0], &rest, 1), 1) << "exactly one key is taken";
    EXPECT_EQ(rest, 'q');
    close(pipe_ends[0]);
}

// A joined name that opens is no mistake of the user's: what is wrong with
// the file is told without the note, the name in quotes still.
TEST(ProgramFlow, SeveralWordsThatOpenGetNoNote) {
    MemoryFiles files("a b", std::vector<std::uint8_t>(127, 0x55));
    auto run = ProgramHarness(files, {"a", "b"}).keys({keys::enter}).run();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error,
              "quillmar: cannot open \"a b\": the file is shorter than the 128-byte picture header\n");
}

TEST(ProgramFlow, FileShorterThanItsHeaderIsRefusedUntouched) {
    const std::vector<std::uint8_t> short_file(127, 0x55);
    MemoryFiles files("pic.pcx", short_file);
    auto run = ProgramHarness(files, {"pic.pcx"}).keys({keys::enter}).run();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error,
              "quillmar: cannot open pic.pcx: the file is shorter than the 128-byte picture header\n");
    EXPECT_EQ(files.image(), short_file);
    EXPECT_FALSE(files.is_open());
    EXPECT_EQ(run.pc->bios_video.current_mode(), text_mode_03h);
}

// A screen that shows each frame it is given, or, when `broken`, cannot be
// shown at all.
class ShowingFrontEnd : public FrontEnd {
public:
    explicit ShowingFrontEnd(bool broken) : broken_(broken) {}
    void show(const ScreenFrame&) override { ++shown; }
    Fault screen_fault() const override {
        return broken_ && shown > 0 ? Fault::because("no display here") : Fault{};
    }
    int shown = 0;

private:
    bool broken_;
};

TEST(ProgramFlow, ScriptedKeysAreTypedIntoTheScreenAndNotIntoOneThatCannotBeShown) {
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "a screen that cannot be shown" : "a screen that shows");
        MemoryFiles files("pic.pcx", header_only_picture());
        ShowingFrontEnd front_end(broken);
        auto run = ProgramHarness(files, {"pic.pcx"}).keys({keys::space, keys::enter}).front_end(front_end).run();
        EXPECT_EQ(front_end.shown, broken ? 1 : 2) << "the screen is shown before each scripted key";
        EXPECT_EQ(files.image() == header_only_picture(), broken) << "saved only into a picture that was shown";
        EXPECT_FALSE(files.is_open());
    }
}

TEST(ProgramFlow, FailedFirstReadIsReported) {
    MemoryFiles files("pic.pcx", header_only_picture());
    files.fail(FailingCall::first_read);
    auto run = ProgramHarness(files, {"pic.pcx"}).keys({keys::enter}).run();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error, "quillmar: could not read pic.pcx: Input/output error\n");
    EXPECT_FALSE(files.is_open());
    EXPECT_EQ(files.image(), header_only_picture());
}

// A disk that fails inside the picture: what was read is not the file's
// picture, so it is neither edited nor saved into, whatever keys follow.
TEST(ProgramFlow, FailedRefillEndsTheRunBeforeAnyKey) {
    const testing::Bytes picture = testing::striped_picture();
    ASSERT_GT(picture.size(), read_buffer_size + 10000);
    for (const std::vector<KeyCode>& keys : {std::vector<KeyCode>{keys::esc}, {keys::space, keys::enter}}) {
        MemoryFiles files("pic.pcx", picture);
        files.fail(FailingCall::later_read);
        RecordingFrontEnd screen(keys);
        auto run = ProgramHarness(files, {"pic.pcx"}).front_end(screen).run();

        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.standard_error, "quillmar: could not read pic.pcx: Input/output error\n");
        EXPECT_TRUE(screen.snapshots.empty()) << "no key is waited for";
        EXPECT_EQ(files.reads(), 2) << "nothing is read after the failed read";
        EXPECT_EQ(files.seeks() + files.writes(), 0);
        EXPECT_TRUE(files.image() == picture);
        EXPECT_FALSE(files.is_open());
        EXPECT_EQ(run.pc->bios_video.current_mode(), text_mode_03h);
    }
}

TEST(ProgramFlow, NoScreenMeansNoFileAndAMessageNamingHeadless) {
    MemoryFiles files("pic.pcx", header_only_picture());
    CountingFrontEnd front_end;
    front_end.refuse = true;
    auto run = ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error,
              "quillmar: cannot open a window: no display here "
              "(set QUILLMAR_DISPLAY=headless to run without one)\n");
    EXPECT_TRUE(files.names_tried().empty());
    EXPECT_EQ(run.pc->bios_video.current_mode(), text_mode_03h);
}

TEST(ProgramFlow, ReadsTheFirst61568BytesInOneRead) {
    std::vector<std::uint8_t> image = header_only_picture();
    image.resize(100000, 0x11);
    MemoryFiles files("pic.pcx", image);
    auto run = ProgramHarness(files, {"pic.pcx"}).run();
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.program->stream.data_end, read_buffer_size);
    EXPECT_EQ(run.program->stream.read_buffer[read_buffer_size - 1], 0x11);
    EXPECT_EQ(files.image(), image);
}

}  // namespace
}  // namespace quillmar
