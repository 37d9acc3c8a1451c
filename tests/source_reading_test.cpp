// Which --set-palette=SOURCE is the palette itself and which names a file,
// and a named file read whole through the emulated DOS: what it holds, or
// why it cannot be read.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/posix_files.h"
#include "batch/palette_source.h"
#include "batch/source_reading.h"
#include "host/console_key.h"
#include "machine/front_end.h"
#include "machine/pc.h"
#include "pcx_builder.h"
#include "forwarding_files.h"
#include "support/memory_files.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

using testing::Bytes;

struct InlineCase {
    const char* source;
    bool is_inline;
};

void PrintTo(const InlineCase& c, std::ostream* out) { *out << '"' << c.source << '"'; }

class InlineSource : public ::testing::TestWithParam<InlineCase> {};

TEST_P(InlineSource, IsThePaletteItselfOnlyWhenEveryEntryIsANumberOrAColour) {
    EXPECT_EQ(is_inline_source(GetParam().source), GetParam().is_inline);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, InlineSource,
    ::testing::Values(
        InlineCase{"7", true}, InlineCase{"1,2,3", true}, InlineCase{"#AA0000 #00AA00", true},
        InlineCase{"3Fh,0x15", true}, InlineCase{"000012", true}, InlineCase{"0, 1,\n2", true},
        InlineCase{"#00AA0080", true},
        // Read as a list, and refused as one with the place of what is wrong.
        InlineCase{"64", true}, InlineCase{"1,,2", true},
        InlineCase{"title.pcx", false}, InlineCase{"./7", false}, InlineCase{"face", false},
        InlineCase{"nosuch.gpl", false}, InlineCase{"7.", false}, InlineCase{"1,title.pcx", false},
        InlineCase{"-1", false}, InlineCase{"#", false}, InlineCase{"#AA00", false}, InlineCase{"", false},
        InlineCase{" ", false}, InlineCase{",", false}, InlineCase{"GIMP Palette", false}));

std::FILE* discarded() {
    static std::FILE* const sink = std::fopen("/dev/null", "w");
    return sink;
}

// The emulated PC's DOS over a file layer of the test's.
class Dos {
public:
    explicit Dos(FileLayer& files)
        : pc_(std::make_unique<Pc>(PcSettings{}, files, nobody_there_, console_, discarded(), discarded())) {}
    DosServices& services() { return pc_->dos; }

private:
    FrontEnd nobody_there_;
    TerminalConsole console_{nothing_typed()};
    std::unique_ptr<Pc> pc_;

    static int nothing_typed() {
        static const int descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
        return descriptor;
    }
};

Bytes text(const std::string& characters) { return Bytes(characters.begin(), characters.end()); }

// A GIMP palette longer than one read of the file.
Bytes long_gimp_palette() {
    std::string palette = "GIMP Palette\n";
    while (palette.size() < 200000) palette += "# " + std::string(70, '-') + "\n";
    return text(palette + "255 85 85\tred\n");
}

TEST(SourceFile, IsReadWholeAndClosed) {
    const Bytes palette = long_gimp_palette();
    MemoryFiles files("dusk.gpl", palette);
    Dos dos(files);
    const SourceFile read = read_source_file(dos.services(), "dusk.gpl");
    EXPECT_FALSE(read.fault) << read.fault.text();
    EXPECT_EQ(read.bytes, palette);
    EXPECT_FALSE(files.is_open());
    EXPECT_EQ(files.names_tried(), std::vector<std::string>{"dusk.gpl (read-only)"});
}

TEST(SourceFile, OfThePaletteBoundIsReadWhole) {
    const Bytes numbers(most_source_bytes, '7');
    MemoryFiles files("numbers.txt", numbers);
    Dos dos(files);
    const SourceFile read = read_source_file(dos.services(), "numbers.txt");
    EXPECT_FALSE(read.fault) << read.fault.text();
    EXPECT_EQ(read.bytes.size(), most_source_bytes);
}

TEST(SourceFile, LongerThanTheBoundIsRefusedWithItsSize) {
    MemoryFiles files("movie.txt", Bytes(most_source_bytes + 1, '7'));
    Dos dos(files);
    const SourceFile read = read_source_file(dos.services(), "movie.txt");
    EXPECT_STREQ(read.fault.text(), "it is 16777217 bytes long; a palette file is read up to 16 MiB");
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_FALSE(files.is_open());
}

// A file whose size the system does not tell at the open, as /proc's are
// told as empty: only what is read of it can show that it is too long.
class SizeUntold final : public testing::ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;
    OpenResult open(const char* name, FileAccess access) override {
        OpenResult opened = ForwardingFiles::open(name, access);
        opened.identity.size = 0;
        return opened;
    }
};

TEST(SourceFile, LongerThanTheBoundIsRefusedWhenItsSizeWasNotTold) {
    MemoryFiles files("movie.txt", Bytes(most_source_bytes + 1, '7'));
    SizeUntold untold(files);
    Dos dos(untold);
    const SourceFile read = read_source_file(dos.services(), "movie.txt");
    EXPECT_STREQ(read.fault.text(), "it is longer than 16777216 bytes; a palette file is read up to 16 MiB");
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_FALSE(files.is_open());
}

TEST(SourceFile, OfAPictureOfAnySizeNeedsOnlyItsHeader) {
    const Bytes header = testing::pcx_picture(16, 2, [](int x, int) { return x; });
    Bytes picture(header.begin(), header.begin() + 128);
    picture.resize(20 * 1024 * 1024, 0xC1);
    MemoryFiles files("huge.pcx", picture);
    Dos dos(files);
    const SourceFile read = read_source_file(dos.services(), "huge.pcx");
    EXPECT_FALSE(read.fault) << read.fault.text();
    EXPECT_EQ(read.bytes, Bytes(header.begin(), header.begin() + 128));
    EXPECT_EQ(files.reads(), 1);
}

struct FailureCase {
    const char* name;
    const char* opened;   // the layer holds dusk.gpl
    FailingCall failing;
    int error;
    Bytes image;
    const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class SourceFileFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SourceFileFailure, IsToldWithTheSystemsReason) {
    const FailureCase& c = GetParam();
    MemoryFiles files("dusk.gpl", c.image);
    files.fail(c.failing, c.error);
    Dos dos(files);
    const SourceFile read = read_source_file(dos.services(), c.opened);
    EXPECT_STREQ(read.fault.text(), c.reason);
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_FALSE(files.is_open());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SourceFileFailure,
    ::testing::Values(
        FailureCase{"missing", "dawn.gpl", FailingCall::none, 0, text("7"), "No such file or directory"},
        FailureCase{"not_allowed", "dusk.gpl", FailingCall::open, EACCES, text("7"), "Permission denied"},
        FailureCase{"first_read_fails", "dusk.gpl", FailingCall::first_read, EIO, text("7"), "Input/output error"},
        // The second read, after the first piece, which tells a picture.
        FailureCase{"later_read_fails", "dusk.gpl", FailingCall::later_read, EIO, Bytes(300000, '7'), "Input/output error"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// What is not a file is told in the file layer's words, through the same
// open the pictures take.
TEST(SourceFile, ThatIsNoRegularFileIsToldWhatItIs) {
    testing::TemporaryDirectory directory;
    PosixFiles files;
    Dos dos(files);
    EXPECT_STREQ(read_source_file(dos.services(), directory.path().c_str()).fault.text(), "Is a directory");
    EXPECT_STREQ(read_source_file(dos.services(), "/dev/null").fault.text(), "not a regular file (a character device)");
}

}  // namespace
}  // namespace quillmar
