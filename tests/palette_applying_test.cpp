// quillmar --set-palette on the built program: a palette from each kind of
// source written into pictures through the editor's save, the batch going
// on past the pictures that fail, --dry-run writing nothing, and the round
// trip of every printed format changing no byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "palette_batch_fixture.h"
#include "quillmar_process.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

using testing::file_contents;
using testing::ProcessOutcome;

using PaletteApplyingTest = testing::PaletteBatchTest;

// A batch goes on past the pictures that fail, and ends with exit 1.
TEST_F(PaletteApplyingTest, ABatchWritesTheGoodOnesAndTellsTheRest) {
    std::filesystem::copy_file(directory_ / "pic.pcx", directory_ / "GOOD.PCX");
    std::filesystem::copy_file(directory_ / "pic.pcx", directory_ / "locked.pcx");
    std::string wide = original_;
    wide[65] = 1;   // one plane
    wide[3] = 8;    // of 8 bits: a 256-colour picture
    write("wide.pcx", wide);
    // Held as an editor holds it: the batch may not write it.
    const int held = open((directory_ / "locked.pcx").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    const ProcessOutcome outcome =
        run({"--set-palette=63", "pic.pcx", "good", "missing.pcx", "wide.pcx", "pic.pcx", "locked.pcx"});
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.standard_output,
              "pic.pcx: 1 register changed, 3 bytes written\n"
              "GOOD.PCX: 1 register changed, 3 bytes written\n"
              "pic.pcx: already has this palette\n")
        << "a file named twice is written once, and told each time";
    EXPECT_NE(outcome.standard_error.find(
                  "quillmar: could not save the palette to locked.pcx: another QUILLMAR is editing it\n"),
              std::string::npos)
        << outcome.standard_error;
    EXPECT_EQ(file_contents(directory_ / "locked.pcx"), original_);
    close(held);
    EXPECT_NE(outcome.standard_error.find("quillmar: cannot open missing.pcx: No such file or directory\n"), std::string::npos);
    EXPECT_NE(outcome.standard_error.find("quillmar: cannot open wide.pcx: a 256-colour picture"), std::string::npos)
        << outcome.standard_error;
    EXPECT_EQ(file_contents(directory_ / "wide.pcx"), wide);
    EXPECT_EQ(register_bytes("GOOD.PCX", 0), std::string("\xff\xff\xff", 3));
}

// A dry run tells each register it would change, from what to what, and
// writes nothing.
TEST_F(PaletteApplyingTest, ADryRunWritesNothing) {
    const ProcessOutcome outcome = run({"--set-palette=63,1,20", "--dry-run", "pic.pcx"});
    EXPECT_EQ(outcome.exit_code, 0) << outcome.standard_error;
    EXPECT_EQ(outcome.standard_output,
              "pic.pcx: a 00h #000000 -> 3Fh #FFFFFF\n"
              "pic.pcx: c 02h #00AA00 -> 14h #AA5500\n"
              "pic.pcx: would change 2 registers, 5 bytes\n");
    EXPECT_EQ(file_contents(directory_ / "pic.pcx"), original_);
}

// A standard output that takes nothing ends either command with the line
// that says so; a palette set before the line was lost stays set.
TEST_F(PaletteApplyingTest, AStandardOutputThatCannotBeWrittenEndsTheRun) {
    // The first pass only prints the palette, the second sets it; both have to fail on the output
    // line with the same message.
    for (const bool setting : {false, true}) {
        write("pic.pcx", original_);
        // The request is filled in by hand because run() has no way to redirect standard output.
        testing::ProcessRequest request;
        request.arguments = setting ? std::vector<std::string>{"--set-palette=63", "pic.pcx"}
                                    : std::vector<std::string>{"--palette", "pic.pcx"};
        request.working_directory = directory_.path();
        request.environment = {"DISPLAY=", "WAYLAND_DISPLAY="};
        // On Linux every write to /dev/full fails with "No space left on device".
        request.standard_output_file = "/dev/full";
        const ProcessOutcome outcome = testing::run_quillmar(request, directory_.path());
        EXPECT_EQ(outcome.exit_code, 1) << setting;
        EXPECT_EQ(outcome.standard_error, "quillmar: cannot write to standard output: No space left on device\n");
        const std::string after = file_contents(directory_ / "pic.pcx");
        // The file must equal the original when only printing, and must differ from it when
        // setting, although both runs exit with 1.
        EXPECT_EQ(after == original_, !setting) << "the palette is set once the write is done, printed or not";
    }
}

// What --palette prints, fed back, changes no byte: in every format, on a
// picture whose colour map is off the EGA's levels too.
TEST_F(PaletteApplyingTest, EveryPrintedFormatComesBackUnchanged) {
    std::string picture = original_;
    picture[16 + 6] = static_cast<char>(0xA8);
    write("pic.pcx", picture);
    ASSERT_EQ(run({"--set-palette=0,9,18,27,36,45,54,63", "pic.pcx"}).exit_code, 0);
    // Taken after the eight registers are set, so the round trips are measured against this state
    // and not against original_.
    const std::string edited = file_contents(directory_ / "pic.pcx");
    for (const char* format : {"text", "gpl", "pal", "hex", "json"}) {
        const ProcessOutcome printed = run({"--palette", std::string("--format=") + format, "pic.pcx"});
        ASSERT_EQ(printed.exit_code, 0) << printed.standard_error;
        write(std::string("palette.") + format, printed.standard_output);
        const ProcessOutcome set = run({std::string("--set-palette=palette.") + format, "pic.pcx"});
        EXPECT_EQ(set.exit_code, 0) << format << ": " << set.standard_error;
        // The message shows that the program found nothing to change; the comparison of bytes
        // below checks the file itself.
        EXPECT_EQ(set.standard_output, "pic.pcx: already has this palette\n") << format;
        EXPECT_EQ(file_contents(directory_ / "pic.pcx"), edited) << format;
    }
}

// The same on the pictures other programs made: each 16-colour one keeps
// every byte through each format; the others are refused and left alone.
TEST_F(PaletteApplyingTest, RealPicturesComeBackUnchangedInEveryFormat) {
    // Counts the pictures that went through the round trip, so that an empty folder, or one where
    // every picture is refused, cannot pass.
    int sixteen_colour = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUILLMAR_REAL_PICTURES)) {
        if (entry.path().extension() != ".pcx") continue;
        const std::string name = entry.path().filename().string();
        const std::string original = file_contents(entry.path());
        // Works on a copy in the temporary directory, so the source pictures are never written to.
        write(name, original);
        const ProcessOutcome listed = run({"--palette", name});
        // A picture whose palette cannot be listed counts as refused. It must be named in a
        // "cannot open" line, and setting a palette on it must fail too and leave its bytes alone.
        if (listed.exit_code != 0) {
            EXPECT_NE(listed.standard_error.find("quillmar: cannot open " + name + ": "), std::string::npos)
                << listed.standard_error;
            EXPECT_NE(run({"--set-palette=0,1,2", name}).exit_code, 0) << name;
            EXPECT_EQ(file_contents(directory_ / name), original) << name;
            continue;
        }
        ++sixteen_colour;
        for (const char* format : {"text", "gpl", "pal", "hex", "json"}) {
            const ProcessOutcome printed = run({"--palette", std::string("--format=") + format, name});
            ASSERT_EQ(printed.exit_code, 0) << name << ": " << printed.standard_error;
            write(std::string("palette.") + format, printed.standard_output);
            // No palette is set beforehand here, so the file has to keep the bytes its own program
            // gave it, through all five formats in turn.
            const ProcessOutcome set = run({std::string("--set-palette=palette.") + format, name});
            EXPECT_EQ(set.exit_code, 0) << name << ", " << format << ": " << set.standard_error;
            EXPECT_EQ(set.standard_output, name + ": already has this palette\n") << name << ", " << format;
            EXPECT_EQ(file_contents(directory_ / name), original) << name << ", " << format;
        }
    }
    EXPECT_GE(sixteen_colour, 6);
}

}  // namespace
}  // namespace quillmar
