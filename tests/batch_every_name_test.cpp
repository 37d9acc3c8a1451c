// A batch where the system hands out inode numbers again: another program
// replaces a later picture while the batch runs, and every file reads as the
// same device and inode, as freed numbers reused make them. Every name still
// gets its line and its write; a name of a file already done writes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "batch/palette_applying.h"
#include "driver/program.h"
#include "host/console_key.h"
#include "host/posix_files.h"
#include "machine/file_layer.h"
#include "machine/front_end.h"
#include "machine/pc.h"
#include "machine/video_adapter.h"
#include "forwarding_files.h"
#include "pcx_builder.h"
#include "program_harness.h"
#include "quillmar_process.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

// The real files, each told by the one device and inode, and a hook that
// runs when the batch closes its first picture.
class ReusedInodes final : public testing::ForwardingFiles {
public:
    ReusedInodes(FileLayer& files, std::function<void()> after_first_close)
        : ForwardingFiles(files), after_first_close_(std::move(after_first_close)) {}

    OpenResult open(const char* name, FileAccess access) override {
        OpenResult opened = ForwardingFiles::open(name, access);
        alike(opened.identity);
        return opened;
    }
    IdentityResult identify(int handle) override { return alike(ForwardingFiles::identify(handle)); }
    IdentityResult identify_path(const char* name) override { return alike(ForwardingFiles::identify_path(name)); }
    Fault close(int handle) override {
        const Fault closed = ForwardingFiles::close(handle);
        if (after_first_close_) std::exchange(after_first_close_, nullptr)();
        return closed;
    }

private:
    static void alike(FileIdentity& identity) {
        identity.device = 8;
        identity.inode = 12;
    }
    static IdentityResult alike(IdentityResult result) {
        alike(result.identity);
        return result;
    }

    std::function<void()> after_first_close_;
};

TEST(BatchEveryName, GetsItsLineWhenInodesAreReused) {
    testing::TemporaryDirectory directory;
    const testing::Bytes bytes = testing::pcx_picture(16, 2, [](int x, int) { return x; });
    const std::string picture(bytes.begin(), bytes.end());
    auto write_file = [](const std::string& path, const std::string& contents) {
        std::ofstream(path, std::ios::binary) << contents;
    };
    for (const char* name : {"a.pcx", "b.pcx", "c.pcx"}) write_file(directory / name, picture);
    // Another program puts a new c.pcx in place as soon as a.pcx is done.
    PosixFiles posix;
    ReusedInodes files(posix, [&] {
        write_file(directory / "new.pcx", picture);
        std::filesystem::rename(directory / "new.pcx", directory / "c.pcx");
    });

    FrontEnd nobody_there;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    TerminalConsole console(-1);
    auto pc = std::make_unique<Pc>(PcSettings{}, files, nobody_there, console, out, err);
    VideoAdapter video(pc->card, pc->bios_video);
    auto program = std::make_unique<Program>(pc->dos, video);
    PaletteToSet white_a;
    white_a.count = 1;
    white_a.values[0] = 0x3F;
    const std::string a = directory / "a.pcx", b = directory / "b.pcx", c = directory / "c.pcx";
    const std::vector<const char*> names = {a.c_str(), b.c_str(), a.c_str(), c.c_str()};

    EXPECT_EQ(apply_palette(*program, white_a, false, names), 0);
    EXPECT_EQ(testing::read_all(out),
              a + ": 1 register changed, 3 bytes written\n" + b + ": 1 register changed, 3 bytes written\n" + a +
                  ": already has this palette\n" + c + ": 1 register changed, 3 bytes written\n");
    EXPECT_EQ(testing::read_all(err), "");
    for (const std::string& name : {a, b, c}) {
        EXPECT_EQ(testing::file_contents(name).substr(16, 3), std::string("\xff\xff\xff", 3)) << name;
    }
    std::fclose(out);
    std::fclose(err);
}

}  // namespace
}  // namespace quillmar
