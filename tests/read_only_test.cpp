// A picture that may not be written is opened for reading only: it is shown
// and edited on the screen as any other, Esc ends as usual, and Enter saves
// nothing and says why. Nothing is sought or written in it.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/memory_files.h"
#include "pcx_builder.h"
#include "opened_files_front_end.h"
#include "program_harness.h"
#include "quillmar_process.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

using testing::Bytes;
using testing::small_picture;
using testing::ProgramHarness;

using OpenedFiles = testing::OpenedFilesFrontEnd;

// The two scripts differ in their last key alone, so a different exit code or message comes from
// how the run ends, not from the edit.
const std::vector<KeyCode> edit_and_quit = {keys::right, keys::space, keys::esc};
const std::vector<KeyCode> edit_and_save = {keys::right, keys::space, keys::enter};
const std::string save_refused = "quillmar: could not save the palette to pic.pcx: the file is read-only";

struct ReadOnlyCase {
    const char* name;
    // EACCES, EPERM and EROFS lead to a second try for reading; ETXTBSY ends the run with exit
    // code 1.
    int write_refusal;   // errno of the open for writing
    std::vector<std::string> arguments;
    std::vector<KeyCode> keys;
    // Every open in order, a try for reading marked by " (read-only)": the argument "pic" gives
    // "pic", "pic.pcx", "pic.pcx (read-only)".
    std::vector<std::string> names_tried;
    int exit_code;
    std::string message;                                 // on standard error, without its newline
    // The flag is true for a read-only open. An empty list means no picture was opened, which also
    // skips the screen comparison.
    std::vector<testing::OpenedFile> opened;   // as DOS told the front end
};

// GoogleTest prints the parameter through this operator; without it a failure would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const ReadOnlyCase& c) { return out << c.name; }

class ReadOnlyOpenTest : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyOpenTest, IsShownAndNeverWritten) {
    const ReadOnlyCase& c = GetParam();
    MemoryFiles files("pic.pcx", small_picture());
    files.refuse_writing(c.write_refusal);
    OpenedFiles front_end(c.keys);
    auto run = ProgramHarness(files, c.arguments).front_end(front_end).run();

    EXPECT_EQ(files.names_tried(), c.names_tried);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.standard_error, c.message.empty() ? "" : c.message + "\n");
    EXPECT_EQ(front_end.opened, c.opened);
    // The counters catch what the image comparison below cannot, such as a write that puts back
    // the same bytes.
    EXPECT_EQ(files.seeks(), 0);
    EXPECT_EQ(files.writes(), 0);
    EXPECT_EQ(files.commits(), 0);
    EXPECT_TRUE(files.image() == small_picture()) << "the file changed";
    EXPECT_FALSE(files.is_open());
    EXPECT_EQ(run.pc->bios_video.current_mode(), text_mode_03h);

    if (c.opened.empty()) return;
    // The same keys and arguments on a separate file that accepts writing; an Enter script saves
    // here, so this file's image is not compared.
    MemoryFiles writable("pic.pcx", small_picture());
    OpenedFiles writable_screen(c.keys);
    (void)ProgramHarness(writable, c.arguments).front_end(writable_screen).run();
    // This must stop the test on a mismatch, because the loop indexes both lists with one counter.
    ASSERT_EQ(front_end.snapshots.size(), writable_screen.snapshots.size());
    for (std::size_t i = 0; i < front_end.snapshots.size(); ++i) {
        EXPECT_TRUE(front_end.snapshots[i].colours == writable_screen.snapshots[i].colours &&
                    front_end.snapshots[i].palette == writable_screen.snapshots[i].palette)
            << "screen " << i << " differs from a writable file's";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, ReadOnlyOpenTest,
    ::testing::Values(
        ReadOnlyCase{"permission_denied_esc", EACCES, {"pic.pcx"}, edit_and_quit,
                     {"pic.pcx", "pic.pcx (read-only)"}, 0, "", {{"pic.pcx", true}}},
        ReadOnlyCase{"permission_denied_enter", EACCES, {"pic.pcx"}, edit_and_save,
                     {"pic.pcx", "pic.pcx (read-only)"}, 1, save_refused, {{"pic.pcx", true}}},
        ReadOnlyCase{"not_permitted_enter", EPERM, {"pic.pcx"}, edit_and_save,
                     {"pic.pcx", "pic.pcx (read-only)"}, 1, save_refused, {{"pic.pcx", true}}},
        ReadOnlyCase{"read_only_file_system_enter", EROFS, {"pic.pcx"}, edit_and_save,
                     {"pic.pcx", "pic.pcx (read-only)"}, 1, save_refused, {{"pic.pcx", true}}},
        // Only a name that is there is tried for reading; a missing one gets ".pcx" first.
        ReadOnlyCase{"missing_name_gets_pcx_first", EACCES, {"pic"}, edit_and_save,
                     {"pic", "pic.pcx", "pic.pcx (read-only)"}, 1, save_refused, {{"pic.pcx", true}}},
        // Any other refusal is not about writing: the file is not opened.
        ReadOnlyCase{"busy_file_is_not_opened", ETXTBSY, {"pic.pcx"}, edit_and_save, {"pic.pcx"}, 1,
                     "quillmar: cannot open pic.pcx: Text file busy", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The control for the zero counts above: with no refusal, the same Enter script makes one open,
// reports false for read-only and writes once.
TEST(ReadWriteOpen, TellsTheFrontEndTheFileMayBeWritten) {
    MemoryFiles files("pic.pcx", small_picture());
    OpenedFiles front_end(edit_and_save);
    auto run = ProgramHarness(files, {"pic.pcx"}).front_end(front_end).run();
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(files.names_tried(), std::vector<std::string>{"pic.pcx"});
    EXPECT_EQ(front_end.opened, (std::vector<testing::OpenedFile>{{"pic.pcx", false}}));
    EXPECT_EQ(files.writes(), 1);
}

// The same with the built program, on a file on disk: a file its mode
// write-protects is never written, by root neither, and the line says how to
// allow it; one the mode keeps from someone else is read-only to them.
enum class Runner {
    root,        // the file is root's
    owner,       // an ordinary user's own file
    other_user,  // an ordinary user, the file root's
};

struct OnDiskCase {
    const char* name;
    Runner runner;
    mode_t mode;
    std::vector<std::string> command;   // before the picture's path; empty for the editor
    const char* keys;                   // QUILLMAR_KEYS for the editor
    bool saved;
    const char* refusal;                // after "could not save the palette to PATH: "; PATH for {path}
};

std::ostream& operator<<(std::ostream& out, const OnDiskCase& c) { return out << c.name; }

std::string with_path(std::string text, const std::string& path) {
    const std::size_t at = text.find("{path}");
    return at == std::string::npos ? text : text.replace(at, 6, path);
}

class FileOnDiskTest : public ::testing::TestWithParam<OnDiskCase> {};

TEST_P(FileOnDiskTest, IsSavedOnlyWhenItsModeAllows) {
    const OnDiskCase& c = GetParam();
    if (c.runner != Runner::owner && geteuid() != 0) GTEST_SKIP() << "needs root, to run as root or as another user";
    testing::TemporaryDirectory directory;
    const std::string path = directory.path() + "/pic.pcx";
    const Bytes original = small_picture();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(original.data()), static_cast<std::streamsize>(original.size()));
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    testing::ProcessRequest request;
    request.arguments = c.command;
    request.arguments.push_back(path);
    request.environment = {"QUILLMAR_DISPLAY=headless", std::string("QUILLMAR_KEYS=") + c.keys};
    if (c.runner != Runner::root) {
        if (!testing::run_as_ordinary_user(request, directory.path())) {
            GTEST_SKIP() << "running as root, and user 'nobody' is missing or cannot run a copy of " << QUILLMAR_BINARY;
        }
        if (c.runner == Runner::owner && request.run_as) {
            ASSERT_EQ(chown(path.c_str(), request.run_as->user, request.run_as->group), 0);
        }
    }
    const testing::ProcessOutcome outcome = run_quillmar(request, directory.path());

    const bool refused = c.refusal != nullptr;
    EXPECT_EQ(outcome.exit_code, refused ? 1 : 0) << outcome.standard_error;
    EXPECT_EQ(outcome.standard_error,
              refused ? "quillmar: could not save the palette to " + path + ": " + with_path(c.refusal, path) + "\n"
                      : "");
    const bool unchanged = testing::file_contents(path) == std::string(original.begin(), original.end());
    EXPECT_EQ(unchanged, !c.saved) << (c.saved ? "the file was not saved" : "the file changed");
}

const std::vector<std::string> editor = {};
const std::vector<std::string> batch = {"--set-palette=63"};
const char* const write_protected = "the file is write-protected (chmod u+w {path} to allow saving)";
const char* const read_only = "the file is read-only";

INSTANTIATE_TEST_SUITE_P(
    Modes, FileOnDiskTest,
    ::testing::Values(
        OnDiskCase{"root_enter", Runner::root, 0444, editor, "Right Space Enter", false, write_protected},
        OnDiskCase{"root_ctrl_s", Runner::root, 0444, editor, "Right Space Ctrl+S Esc", false, write_protected},
        OnDiskCase{"root_esc", Runner::root, 0444, editor, "Right Space Esc", false, nullptr},
        OnDiskCase{"root_batch", Runner::root, 0444, batch, "", false, write_protected},
        OnDiskCase{"root_writable_enter", Runner::root, 0644, editor, "Right Space Enter", true, nullptr},
        OnDiskCase{"root_writable_batch", Runner::root, 0644, batch, "", true, nullptr},
        // Any write bit: someone was meant to write it, and root may.
        OnDiskCase{"root_group_writable_enter", Runner::root, 0464, editor, "Right Space Enter", true, nullptr},
        OnDiskCase{"owner_enter", Runner::owner, 0444, editor, "Right Space Enter", false, write_protected},
        OnDiskCase{"owner_batch", Runner::owner, 0444, batch, "", false, write_protected},
        // The owner's own bit is the one that counts for the owner.
        OnDiskCase{"owner_group_writable_enter", Runner::owner, 0464, editor, "Right Space Enter", false,
                   write_protected},
        OnDiskCase{"owner_writable_enter", Runner::owner, 0644, editor, "Right Space Enter", true, nullptr},
        OnDiskCase{"other_user_enter", Runner::other_user, 0644, editor, "Right Space Enter", false, read_only},
        OnDiskCase{"other_user_esc", Runner::other_user, 0444, editor, "Right Space Esc", false, nullptr},
        OnDiskCase{"other_user_batch", Runner::other_user, 0444, batch, "", false, read_only}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
