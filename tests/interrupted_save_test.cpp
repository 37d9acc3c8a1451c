// A save whose write stops part way: the file must not be left holding part
// of one palette and part of the other, and when it has to be, the user must
// be told which bytes.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "display/palette_loading.h"
#include "opened_picture.h"
#include "pcx_builder.h"
#include "picture/palette.h"
#include "picture/picture_header.h"
#include "quillmar_process.h"
#include "support/memory_files.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

using testing::Bytes;
using testing::small_picture;
using testing::OpenedPicture;

// Every register's every bit flipped: each of the 48 bytes changes level, so
// every byte a write lands shows in the file.
void flip_every_bit(PaletteTable& palette_table) {
    for (PaletteValue& value : palette_table) value ^= 0x3F;
}

struct Editing {
    std::unique_ptr<OpenedPicture> machine;

    explicit Editing(const Bytes& image) : machine(std::make_unique<OpenedPicture>(image)) {
        Program& program = machine->program;
        load_palette(PictureHeader(program.stream.read_buffer), program.editor.palette_table, program.video);
        flip_every_bit(program.editor.palette_table);
    }
    Fault save() {
        Program& program = machine->program;
        return write_back_palette(program.editor.palette_table, program.stream.read_buffer, program.file);
    }
};

// The file as a save that went through leaves it.
Bytes fully_saved(const Bytes& original) {
    Editing editing(original);
    EXPECT_FALSE(editing.save());
    return editing.machine->files.image();
}

struct InterruptedCase {
    const char* name;
    std::vector<std::pair<FailingCall, int>> failing;
    int os_error;             // of the fault handed back: the first write's
    const char* reason;
    std::size_t new_from;     // the bytes left holding the new palette, first and
    std::size_t new_to;       // last; none when new_to is 0
    int commits;              // 1: what was put back was brought to the disk
};

std::ostream& operator<<(std::ostream& out, const InterruptedCase& c) { return out << c.name; }

class InterruptedSave : public ::testing::TestWithParam<InterruptedCase> {};

TEST_P(InterruptedSave, PutsTheLandedBytesBackOrSaysWhichAreLeft) {
    const InterruptedCase& c = GetParam();
    const Bytes original = small_picture();
    const Bytes saved = fully_saved(original);
    Editing editing(original);
    for (const auto& [call, error] : c.failing) editing.machine->files.fail(call, error);

    const Fault fault = editing.save();

    EXPECT_EQ(fault.os_error, c.os_error);
    EXPECT_STREQ(fault.text(), c.reason);
    Bytes expected = original;
    for (std::size_t i = c.new_from; c.new_to != 0 && i <= c.new_to; ++i) expected[i] = saved[i];
    EXPECT_EQ(editing.machine->files.image(), expected);
    EXPECT_EQ(editing.machine->files.commits(), c.commits);
}

// The first write lands 24 of the 48 bytes (16 to 39); putting them back
// cut short lands 12 of those.
INSTANTIATE_TEST_SUITE_P(
    Writes, InterruptedSave,
    ::testing::Values(
        InterruptedCase{"full_disk_part_way", {{FailingCall::short_write, ENOSPC}}, ENOSPC, "No space left on device",
                        0, 0, 1},
        InterruptedCase{"short_count_without_an_error",
                        {{FailingCall::short_write_without_error, 0}},
                        0,
                        "only part of the colour map was written",
                        0,
                        0,
                        1},
        InterruptedCase{"putting_back_fails",
                        {{FailingCall::short_write, ENOSPC}, {FailingCall::later_write, EIO}},
                        ENOSPC,
                        "No space left on device; the colour map could not be put back (Input/output error): bytes "
                        "16 to 39 hold part of the new palette",
                        16,
                        39,
                        0},
        InterruptedCase{"putting_back_lands_part",
                        {{FailingCall::short_write, ENOSPC}, {FailingCall::short_later_write, EIO}},
                        ENOSPC,
                        "No space left on device; the colour map could not be put back (Input/output error): bytes "
                        "28 to 39 hold part of the new palette",
                        28,
                        39,
                        0},
        InterruptedCase{"put_back_but_not_to_the_disk",
                        {{FailingCall::short_write, ENOSPC}, {FailingCall::commit, EIO}},
                        ENOSPC,
                        "No space left on device; the colour map was put back but could not be brought to the disk "
                        "(Input/output error): bytes 16 to 39 may still hold part of the new palette there",
                        0,
                        0,
                        1}),
    [](const auto& info) { return std::string(info.param.name); });

// Putting the bytes back gives the file a time of its own; the file is the
// one that was read all the same, and a save tried again (Ctrl+S once the
// disk has room) goes through.
TEST(InterruptedSave, TriedAgainAfterThePutBackGoesThrough) {
    const Bytes original = small_picture();
    Editing editing(original);
    editing.machine->files.fail(FailingCall::short_write, ENOSPC);
    ASSERT_TRUE(editing.save());

    EXPECT_FALSE(editing.save());
    EXPECT_EQ(editing.machine->files.image(), fully_saved(original));
}

// The real program under `ulimit -f` of 20 bytes: its 48-byte write at
// offset 16 lands bytes 16 to 19 and then fails with EFBIG. The editor's
// Enter and the batch's --set-palette each leave the file byte for byte as
// it was.
struct LimitedSaveCase {
    const char* name;
    std::vector<std::string> arguments;   // before the picture's name
    std::vector<std::string> environment;
};

std::ostream& operator<<(std::ostream& out, const LimitedSaveCase& c) { return out << c.name; }

class SaveUnderFileSizeLimit : public ::testing::TestWithParam<LimitedSaveCase> {};

TEST_P(SaveUnderFileSizeLimit, LeavesTheFileAsItWas) {
    const LimitedSaveCase& c = GetParam();
    testing::TemporaryDirectory directory;
    const std::string picture = directory / "pic.pcx";
    ASSERT_TRUE(testing::make_sample_picture(picture)) << "no sample picture";
    const std::string original = testing::file_contents(picture);
    testing::ProcessRequest request;
    request.arguments = c.arguments;
    request.arguments.push_back(picture);
    request.environment = c.environment;
    request.working_directory = directory.path();
    request.file_size_limit = 20;

    const testing::ProcessOutcome outcome = testing::run_quillmar(request, directory.path());

    EXPECT_EQ(outcome.signal, 0) << "killed by signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.standard_output, "");
    EXPECT_EQ(outcome.standard_error, "quillmar: could not save the palette to " + picture + ": File too large\n");
    EXPECT_EQ(testing::file_contents(picture), original);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SaveUnderFileSizeLimit,
    ::testing::Values(
        LimitedSaveCase{"editor_enter", {}, {"QUILLMAR_DISPLAY=headless", "QUILLMAR_KEYS=Space Enter"}},
        LimitedSaveCase{"batch_set_palette", {"--set-palette=63"}, {"DISPLAY=", "WAYLAND_DISPLAY="}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
