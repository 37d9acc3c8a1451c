// A picture whose mode write-protects it is opened for reading only, even by
// root, whom the system would let write it: the title says read-only, and
// Enter, Ctrl+S and the batch refuse to save, saying how to allow it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "front_ends/window_title.h"
#include "opened_files_front_end.h"
#include "pcx_builder.h"
#include "program_harness.h"
#include "forwarding_files.h"
#include "support/memory_files.h"

namespace quillmar {
namespace {

using testing::Bytes;
using testing::small_picture;
using testing::ProgramHarness;

// The file layer of a system that finds the file write-protected: every
// open is one for reading, told as such.
class WriteProtectedFiles final : public testing::ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;

    OpenResult open(const char* name, FileAccess) override {
        OpenResult opened = ForwardingFiles::open(name, FileAccess::read_only);
        if (!opened.fault) opened.access = WriteAccess::write_protected;
        return opened;
    }
    LockResult lock(int handle) override {
        ++locks;
        return ForwardingFiles::lock(handle);
    }

    int locks = 0;
};

const KeyCode ctrl_s{0x13, 0x1F};

struct ProtectedCase {
    const char* name;
    std::string file_name;
    std::vector<KeyCode> keys;
    int exit_code;
    std::string refusal;   // after "could not save the palette to NAME: "; empty when none
};

std::ostream& operator<<(std::ostream& out, const ProtectedCase& c) { return out << c.name; }

class WriteProtectedSaveTest : public ::testing::TestWithParam<ProtectedCase> {};

TEST_P(WriteProtectedSaveTest, WritesNothingAndSaysHowToAllowIt) {
    const ProtectedCase& c = GetParam();
    MemoryFiles memory(c.file_name, small_picture());
    WriteProtectedFiles files(memory);
    testing::OpenedFilesFrontEnd front_end(c.keys);
    auto run = ProgramHarness(files, {c.file_name}).front_end(front_end).run();

    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.standard_error,
              c.refusal.empty() ? "" : "quillmar: could not save the palette to " + c.file_name + ": " + c.refusal + "\n");
    EXPECT_EQ(front_end.opened, (std::vector<testing::OpenedFile>{{c.file_name, true}}));
    EXPECT_EQ(memory.writes(), 0);
    EXPECT_EQ(memory.commits(), 0);
    EXPECT_EQ(files.locks, 0) << "a file nothing is written to keeps no other editor from it";
    EXPECT_TRUE(memory.image() == small_picture()) << "the file changed";
}

const std::string long_name = std::string(230, 'p') + ".pcx";

INSTANTIATE_TEST_SUITE_P(
    Keys, WriteProtectedSaveTest,
    ::testing::Values(
        ProtectedCase{"esc", "pic.pcx", {keys::space, keys::esc}, 0, ""},
        ProtectedCase{"enter", "pic.pcx", {keys::space, keys::enter}, 1,
                      "the file is write-protected (chmod u+w pic.pcx to allow saving)"},
        // Headless, nobody is told at the Ctrl+S: the run ends by telling it.
        ProtectedCase{"ctrl_s_then_esc", "pic.pcx", {keys::space, ctrl_s, keys::esc}, 1,
                      "the file is write-protected (chmod u+w pic.pcx to allow saving)"},
        // The line names the file already; the hint has no room for it.
        ProtectedCase{"a_name_too_long_for_the_hint", long_name, {keys::space, keys::enter}, 1,
                      "the file is write-protected (chmod u+w on it to allow saving)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The window and the page say so as for any file that may not be written.
TEST(WriteProtectedTitle, SaysReadOnly) {
    EXPECT_EQ(window_title("pic.pcx", WriteAccess::write_protected), "QUILLMAR - pic.pcx (read-only)");
}

}  // namespace
}  // namespace quillmar
