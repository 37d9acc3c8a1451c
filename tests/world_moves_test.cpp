// The picture on the disk while the editor waits for a key: another program
// may empty it, rewrite it, patch it or put another file in its name, and a
// second editor may open it. The save must notice at the moment it writes,
// and leave whatever the other program left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pcx_builder.h"
#include "host/posix_files.h"
#include "machine/file_layer.h"
#include "program_harness.h"
#include "recording_front_end.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

using testing::Bytes;
using testing::small_picture;
using testing::ProgramHarness;

void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Types its keys as the recording front end does, but lets something happen
// in the world before one of them (the first unless told), and keeps how DOS
// opened the file.
class WaitingFrontEnd : public testing::RecordingFrontEnd {
public:
    WaitingFrontEnd(std::vector<KeyCode> keys, std::function<void()> meanwhile, std::size_t before_key = 0)
        : RecordingFrontEnd(std::move(keys)), meanwhile_(std::move(meanwhile)), before_key_(before_key) {}

    KeyCode wait_key(const ScreenFrame& frame) override {
        if (meanwhile_ && waits_++ == before_key_) std::exchange(meanwhile_, nullptr)();
        return RecordingFrontEnd::wait_key(frame);
    }
    void file_opened(const char*, const OpenResult& opened) override { access = opened.access; }

    std::optional<WriteAccess> access;

private:
    std::function<void()> meanwhile_;
    std::size_t before_key_;
    std::size_t waits_ = 0;
};

const std::vector<KeyCode> edit_and_save = {keys::space, keys::enter};
const char* const changed = "it was changed by another program since it was opened";
const char* const replaced = "it was replaced or removed since it was opened";

struct ChangeCase {
    const char* name;
    // What another program does to the picture at `path` while the editor waits.
    std::function<void(const std::string& path)> meanwhile;
    const char* reason;   // of the refused save; none: the save goes through
};

std::ostream& operator<<(std::ostream& out, const ChangeCase& c) { return out << c.name; }

class PictureChangedWhileOpen : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(PictureChangedWhileOpen, IsNeverWrittenOver) {
    const ChangeCase& c = GetParam();
    testing::TemporaryDirectory directory;
    const std::string path = directory / "pic.pcx";
    write_file(path, small_picture());
    Bytes left_by_the_other;
    WaitingFrontEnd front_end(edit_and_save, [&] {
        c.meanwhile(path);
        left_by_the_other = read_file(path);
    });
    PosixFiles files;
    auto run = ProgramHarness(files, {path}).front_end(front_end).run();

    if (c.reason == nullptr) {
        EXPECT_EQ(run.exit_code, 0) << run.standard_error;
        Bytes saved = left_by_the_other;
        saved[16] = 0x55;   // Space on register a, row r: colour 0 gains low-intensity red
        EXPECT_EQ(read_file(path), saved);
        return;
    }
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error, "quillmar: could not save the palette to " + path + ": " + c.reason + "\n");
    EXPECT_EQ(read_file(path), left_by_the_other) << "the file must stay as the other program left it";
}

// Another program that patches the header and then puts the file's times
// back, as a copy tool keeping times does: the size and the modification
// time are as they were, and only the header's bytes tell.
void patch_keeping_size_and_time(const std::string& path) {
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(16 + 3);
        file.put('\xAA');
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

void replace_by_rename(const std::string& path) {
    Bytes other = small_picture();
    other[20] = 0x12;
    write_file(path + "-new", other);
    std::filesystem::rename(path + "-new", path);
}

INSTANTIATE_TEST_SUITE_P(
    Surroundings, PictureChangedWhileOpen,
    ::testing::Values(
        ChangeCase{"left_alone", [](const std::string&) {}, nullptr},
        ChangeCase{"emptied", [](const std::string& path) { std::filesystem::resize_file(path, 0); }, changed},
        ChangeCase{"truncated_in_the_header", [](const std::string& path) { std::filesystem::resize_file(path, 40); },
                   changed},
        ChangeCase{"truncated_in_the_data",
                   [](const std::string& path) { std::filesystem::resize_file(path, small_picture().size() - 1); },
                   changed},
        ChangeCase{"rewritten_as_text",
                   [](const std::string& path) {
                       const std::string text = "Notes on the title screen, kept for later.\n";
                       write_file(path, Bytes(text.begin(), text.end()));
                   },
                   changed},
        ChangeCase{"patched_at_byte_20_in_place",
                   [](const std::string& path) {
                       std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
                       file.seekp(20);
                       file.put('\x12');
                   },
                   changed},
        ChangeCase{"header_patched_with_size_and_time_kept", patch_keeping_size_and_time, changed},
        ChangeCase{"another_editor_saved_its_palette",
                   [](const std::string& path) {
                       Bytes other = small_picture();
                       other[16 + 3] = 0xAA;
                       write_file(path, other);
                   },
                   changed},
        ChangeCase{"replaced_by_rename", replace_by_rename, replaced},
        ChangeCase{"removed", [](const std::string& path) { std::filesystem::remove(path); }, replaced}),
    [](const auto& info) { return std::string(info.param.name); });

const KeyCode ctrl_s{0x13, 0x1F};

// Saves in a row into one file: each lands where it belongs, and each takes
// the file as the last one left it, so that another program's change after
// one of them is still caught by the next.
TEST(SavesInARow, EachLandsAndTheNextStillNoticesAnotherProgram) {
    testing::TemporaryDirectory directory;
    const std::string path = directory / "pic.pcx";
    write_file(path, small_picture());
    PosixFiles files;
    WaitingFrontEnd three_saves({keys::space, ctrl_s, keys::right, keys::space, ctrl_s, keys::right, keys::space,
                                 keys::enter},
                                nullptr);
    const testing::FinishedRun saved_run = ProgramHarness(files, {path}).front_end(three_saves).run();
    EXPECT_EQ(saved_run.exit_code, 0) << saved_run.standard_error;
    Bytes saved = small_picture();
    saved[16] = 0x55;   // register a, row r
    saved[19] = 0x55;   // register b, row r
    saved[22] = 0x55;   // register c, row r
    EXPECT_EQ(read_file(path), saved);

    // Another program patches the file after the first Ctrl+S: the Enter
    // that follows writes nothing.
    write_file(path, small_picture());
    Bytes left_by_the_other;
    WaitingFrontEnd patched_between({keys::space, ctrl_s, keys::right, keys::space, keys::enter, keys::esc},
                                    [&] {
                                        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
                                        file.seekp(20);
                                        file.put('\x12');
                                        file.close();
                                        left_by_the_other = read_file(path);
                                    },
                                    2);
    const testing::FinishedRun refused_run = ProgramHarness(files, {path}).front_end(patched_between).run();
    EXPECT_EQ(refused_run.exit_code, 1);
    // Checked against what the Ctrl+S left, and said so.
    EXPECT_EQ(refused_run.standard_error, "quillmar: could not save the palette to " + path +
                                              ": it was changed by another program since it was last saved\n");
    EXPECT_EQ(read_file(path), left_by_the_other);
}

// Two editors on one file: the second may look, but not save over the first.
TEST(TwoEditors, TheSecondOpensTheFileForReadingOnlyAndSavesNothing) {
    testing::TemporaryDirectory directory;
    const std::string path = directory / "pic.pcx";
    write_file(path, small_picture());
    PosixFiles files;
    WaitingFrontEnd second({keys::right, keys::space, keys::enter}, nullptr);
    testing::FinishedRun second_run;
    WaitingFrontEnd first(edit_and_save, [&] { second_run = ProgramHarness(files, {path}).front_end(second).run(); });

    const testing::FinishedRun first_run = ProgramHarness(files, {path}).front_end(first).run();

    EXPECT_EQ(first.access, WriteAccess::granted);
    EXPECT_EQ(second.access, WriteAccess::in_use);
    EXPECT_EQ(second_run.exit_code, 1);
    EXPECT_EQ(second_run.standard_error,
              "quillmar: could not save the palette to " + path + ": another QUILLMAR is editing it\n");
    EXPECT_EQ(first_run.exit_code, 0) << first_run.standard_error;
    Bytes saved = small_picture();
    saved[16] = 0x55;
    EXPECT_EQ(read_file(path), saved) << "exactly the first editor's edit";

    // The lock went with the first editor.
    WaitingFrontEnd third({}, nullptr);
    (void)ProgramHarness(files, {path}).front_end(third).run();
    EXPECT_EQ(third.access, WriteAccess::granted);
}

// The editor that held the lock goes while the second waits: the second's
// save takes the file over, the title loses "(in use)", and every check
// still holds: what the first saved before it went is not written over.
struct LetGoCase {
    const char* name;
    bool first_saved_before_going;
    const char* refusal;   // of the second's save; none: it lands
};

std::ostream& operator<<(std::ostream& out, const LetGoCase& c) { return out << c.name; }

class LockLetGo : public ::testing::TestWithParam<LetGoCase> {};

TEST_P(LockLetGo, TheSecondEditorTakesTheFileOver) {
    const LetGoCase& c = GetParam();
    testing::TemporaryDirectory directory;
    const std::string path = directory / "pic.pcx";
    write_file(path, small_picture());
    // The first editor, as far as the second can see it: its lock.
    int first = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(first, 0);
    ASSERT_EQ(flock(first, LOCK_EX | LOCK_NB), 0);
    Bytes left_by_the_first;
    WaitingFrontEnd second({keys::space, keys::enter},
                           [&] {
                               if (c.first_saved_before_going) {
                                   ASSERT_EQ(pwrite(first, "\xAA", 1, 17), 1);
                               }
                               close(first);
                               left_by_the_first = read_file(path);
                           },
                           1);
    PosixFiles files;
    const testing::FinishedRun run = ProgramHarness(files, {path}).front_end(second).run();

    if (c.refusal == nullptr) {
        EXPECT_EQ(run.exit_code, 0) << run.standard_error;
        EXPECT_EQ(second.access, WriteAccess::granted) << "the title still says (in use)";
        Bytes saved = small_picture();
        saved[16] = 0x55;
        EXPECT_EQ(read_file(path), saved);
        // Now it is the second that holds the file: nobody else may edit it
        // while it is open, which the lock's release at its close shows.
        return;
    }
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error, "quillmar: could not save the palette to " + path + ": " + c.refusal + "\n");
    EXPECT_EQ(read_file(path), left_by_the_first);
}

INSTANTIATE_TEST_SUITE_P(Editors, LockLetGo,
                         ::testing::Values(LetGoCase{"gone_without_saving", false, nullptr},
                                           LetGoCase{"gone_after_a_save", true, changed}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reload after a save refused for another program's change: the file is
// read again as that program left it, the edits dropped, and a later save
// goes into it with what that program wrote kept.
class ReloadingFrontEnd : public WaitingFrontEnd {
public:
    using WaitingFrontEnd::WaitingFrontEnd;
    bool tell_person(const char* text) override {
        told.emplace_back(text);
        return true;
    }
    PersonAnswer offer_reload(const char* text) override {
        offered.emplace_back(text);
        return PersonAnswer::reload;
    }

    std::vector<std::string> told;
    std::vector<std::string> offered;
};

TEST(Reload, ReadsTheFileAsTheOtherProgramLeftIt) {
    testing::TemporaryDirectory directory;
    const std::string path = directory / "pic.pcx";
    write_file(path, small_picture());
    Bytes left_by_the_other;
    // Space on a's r, Enter refused, Reload; then Right, Space on b's r, Enter.
    ReloadingFrontEnd front_end({keys::space, keys::enter, keys::right, keys::space, keys::enter},
                                [&] {
                                    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
                                    file.seekp(22);
                                    file.put('\xAA');
                                    file.close();
                                    left_by_the_other = read_file(path);
                                },
                                1);
    PosixFiles files;
    const testing::FinishedRun run = ProgramHarness(files, {path}).front_end(front_end).run();

    EXPECT_EQ(run.exit_code, 0) << run.standard_error;
    ASSERT_EQ(front_end.offered.size(), 1u);
    EXPECT_NE(front_end.offered[0].find("it was changed by another program since it was opened"), std::string::npos);
    EXPECT_NE(front_end.offered[0].find("Reload reads the file as it is now"), std::string::npos);
    Bytes saved = left_by_the_other;
    saved[19] = 0x55;   // register b's red: its r bit, flipped after the reload
    EXPECT_EQ(read_file(path), saved) << "the first edit dropped, the other program's byte kept";
}

// A file gone has nothing to read again: the save is refused and told, and
// no reload is offered, so the edits stay.
TEST(Reload, IsNotOfferedForAFileThatIsGone) {
    testing::TemporaryDirectory directory;
    const std::string path = directory / "pic.pcx";
    write_file(path, small_picture());
    ReloadingFrontEnd front_end({keys::space, keys::enter, keys::esc}, [&] { std::remove(path.c_str()); }, 1);
    PosixFiles files;
    const testing::FinishedRun run = ProgramHarness(files, {path}).front_end(front_end).run();

    EXPECT_TRUE(front_end.offered.empty());
    ASSERT_EQ(front_end.told.size(), 1u);
    EXPECT_NE(front_end.told[0].find(replaced), std::string::npos) << front_end.told[0];
    EXPECT_EQ(run.exit_code, 1);
}

}  // namespace
}  // namespace quillmar
