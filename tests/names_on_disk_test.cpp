// Names as people type them, against files on the disk: found as typed, or
// with ".pcx" added, or, when no file has the exact name, with the case of the
// last part's ASCII letters ignored; paths with blanks, paths as long as Linux
// opens, and names longer than it takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "opened_files_front_end.h"
#include "pcx_builder.h"
#include "host/posix_files.h"
#include "machine/file_layer.h"
#include "program_harness.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

using testing::Bytes;
using testing::small_picture;

// Space on the first cell gives colour 0 its low-intensity red: 00h becomes
// 55h in the first byte of the colour map.
const std::vector<KeyCode> edit_and_save = {keys::space, keys::enter};
Bytes saved_picture() {
    Bytes picture = small_picture();
    picture[16] = 0x55;
    return picture;
}

void write_file(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The files, each holding the small picture, and the run of the program on
// the arguments with Space and Enter.
struct Outcome {
    testing::FinishedRun run;
    std::vector<testing::OpenedFile> opened;
};

Outcome run_on(const std::vector<std::string>& files, const std::vector<std::string>& arguments) {
    for (const std::string& file : files) write_file(file, small_picture());
    PosixFiles disk;
    testing::OpenedFilesFrontEnd front_end(edit_and_save);
    Outcome outcome;
    outcome.run = testing::ProgramHarness(disk, arguments).front_end(front_end).run();
    outcome.opened = front_end.opened;
    return outcome;
}

struct CaseOfNames {
    const char* name;
    std::vector<std::string> files;   // in the directory, with their folders
    std::string typed;                // in the directory
    std::string opened;               // the file opened and saved; "" when none is
    std::string named;                // the name the error line names, when none is
    std::string reason;               // and why
};

std::ostream& operator<<(std::ostream& out, const CaseOfNames& c) { return out << c.name; }

class CaseOfNamesTest : public ::testing::TestWithParam<CaseOfNames> {};

TEST_P(CaseOfNamesTest, FindsTheFileAsDosDid) {
    const CaseOfNames& c = GetParam();
    testing::TemporaryDirectory directory;
    const std::string in = directory.path() + "/";
    std::vector<std::string> files;
    for (const std::string& file : c.files) files.push_back(in + file);
    const Outcome outcome = run_on(files, {in + c.typed});

    if (c.opened.empty()) {
        EXPECT_EQ(outcome.run.exit_code, 1);
        EXPECT_EQ(outcome.run.standard_error, "quillmar: cannot open " + in + c.named + ": " + c.reason + "\n");
        EXPECT_TRUE(outcome.opened.empty());
    } else {
        EXPECT_EQ(outcome.run.exit_code, 0);
        EXPECT_EQ(outcome.run.standard_error, "");
        EXPECT_EQ(outcome.opened, (std::vector<testing::OpenedFile>{{in + c.opened, false}}))
            << "the title and messages name the file as it is called";
    }
    for (const std::string& file : c.files) {
        EXPECT_TRUE(read_file(in + file) == (file == c.opened ? saved_picture() : small_picture())) << file;
    }
    EXPECT_EQ(outcome.run.pc->bios_video.current_mode(), text_mode_03h);
}

const std::string several = "several files match when case is ignored ";
const std::string not_there = "No such file or directory";

// Every way of writing "ab.pcx" in capitals and small letters but the last.
std::vector<std::string> case_twins_of_ab_pcx() {
    std::vector<std::string> twins;
    const std::string lower = "ab.pcx";
    for (int left_small = 0; left_small < 31; ++left_small) {
        std::string name = lower;
        for (int bit = 0, letter = 0; letter < static_cast<int>(name.size()); ++letter) {
            if (name[static_cast<std::size_t>(letter)] == '.') continue;
            if (!(left_small >> (4 - bit) & 1)) name[static_cast<std::size_t>(letter)] -= 'a' - 'A';
            ++bit;
        }
        twins.push_back(name);
    }
    return twins;
}

const std::string long_part(96, 'n');

INSTANTIATE_TEST_SUITE_P(
    Names, CaseOfNamesTest,
    ::testing::Values(
        CaseOfNames{"as_typed", {"pic.pcx"}, "pic.pcx", "pic.pcx", "", ""},
        CaseOfNames{"capitals_without_extension", {"TITLE.PCX"}, "TITLE", "TITLE.PCX", "", ""},
        CaseOfNames{"small_letters_for_capitals", {"TITLE.PCX"}, "title.pcx", "TITLE.PCX", "", ""},
        CaseOfNames{"mixed_case_through_the_pcx_retry", {"Title.Pcx"}, "tITLE", "Title.Pcx", "", ""},
        CaseOfNames{"exact_name_wins_over_a_case_twin", {"title.pcx", "TITLE.PCX"}, "title.pcx", "title.pcx", "",
                    ""},
        // The name as typed, in any case, comes before ".pcx" is added.
        CaseOfNames{"case_match_comes_before_the_pcx_retry", {"title", "TITLE.PCX"}, "TITLE", "title", "", ""},
        CaseOfNames{"two_case_twins", {"title.pcx", "Title.pcx"}, "TITLE.PCX", "", "TITLE.PCX",
                    several + "(Title.pcx, title.pcx)"},
        CaseOfNames{"two_case_twins_through_the_pcx_retry", {"TITLE.PCX", "title.pcx"}, "Title", "", "Title.pcx",
                    several + "(TITLE.PCX, title.pcx)"},
        CaseOfNames{"many_twins_named_in_byte_order_as_far_as_they_fit", case_twins_of_ab_pcx(), "ab.pcx", "",
                    "ab.pcx",
                    several + "(AB.PCX, AB.PCx, AB.PcX, AB.Pcx, AB.pCX, AB.pCx, AB.pcX, AB.pcx and 23 more)"},
        CaseOfNames{"long_twins_as_far_as_the_line_has_room",
                    {"NN" + long_part + ".pcx", "Nn" + long_part + ".pcx", "nN" + long_part + ".pcx"},
                    "nn" + long_part + ".pcx", "", "nn" + long_part + ".pcx",
                    several + "(NN" + long_part + ".pcx and 2 more)"},
        CaseOfNames{"control_characters_in_twins_are_shown", {"a\x01.pcx", "A\x01.pcx"}, "A\x01.PCX", "",
                    "A\\x01.PCX", several + "(A\\x01.pcx, a\\x01.pcx)"},
        CaseOfNames{"last_part_matched_under_a_folder", {"Pictures/TITLE.PCX"}, "Pictures/title", "Pictures/TITLE.PCX",
                    "", ""},
        CaseOfNames{"folders_are_taken_as_typed", {"Pictures/TITLE.PCX"}, "pictures/title.pcx", "",
                    "pictures/title.pcx", not_there},
        CaseOfNames{"a_folder_is_no_match", {"TITLE/other.pcx"}, "title", "", "title", not_there},
        CaseOfNames{"letters_beyond_ascii_keep_their_case", {"\xC3\x89T\xC3\x89.pcx"}, "\xC3\xA9t\xC3\xA9.pcx", "",
                    "\xC3\xA9t\xC3\xA9.pcx", not_there}),
    [](const auto& info) { return std::string(info.param.name); });

// The message names the file as it was typed, and says what is wrong with
// the one that matched.
TEST(CaseOfNames, AMatchThatCannotBeOpenedIsReportedUnderTheTypedName) {
    testing::TemporaryDirectory directory;
    const std::string in = directory.path() + "/";
    ASSERT_EQ(mkfifo((in + "TITLE.PCX").c_str(), 0644), 0);
    const Outcome outcome = run_on({}, {in + "title.pcx"});
    EXPECT_EQ(outcome.run.exit_code, 1);
    EXPECT_EQ(outcome.run.standard_error, "quillmar: cannot open " + in + "title.pcx: not a regular file (a named pipe)\n");
    EXPECT_TRUE(outcome.opened.empty());
}

// A path of exactly `length` bytes under `directory`: folders of 200
// characters, then a file named "f...f.pcx" that takes up the rest.
std::string path_of_length(const std::string& directory, std::size_t length) {
    std::string path = directory;
    while (path.size() + 201 + 20 <= length) path += "/" + std::string(200, 'd');
    return path + "/" + std::string(length - path.size() - 1 - 4, 'f') + ".pcx";
}

struct LongName {
    std::string file;    // made on the disk, "" for none
    std::string typed;   // the name given to the program
};

struct LongNameCase {
    const char* name;
    std::function<LongName(const std::string& directory)> make;
    std::size_t typed_length;
    bool typed_in_words;   // without quotes: the shell splits it at its blanks
    const char* reason;    // nullptr when the file is opened and saved
    bool shown_cut;        // the line shows the name's first 4,092 bytes and "..."
};

void PrintTo(const LongNameCase& c, std::ostream* out) { *out << c.name; }

class LongNameTest : public ::testing::TestWithParam<LongNameCase> {};

TEST_P(LongNameTest, IsOpenedWhenTheSystemOpensIt) {
    const LongNameCase& c = GetParam();
    testing::TemporaryDirectory directory;
    const LongName name = c.make(directory.path());
    ASSERT_EQ(name.typed.size(), c.typed_length);
    std::vector<std::string> files;
    if (!name.file.empty()) files.push_back(name.file);
    const Outcome outcome =
        run_on(files, c.typed_in_words ? words_of(name.typed) : std::vector<std::string>{name.typed});

    if (c.reason == nullptr) {
        EXPECT_EQ(outcome.run.exit_code, 0);
        EXPECT_EQ(outcome.run.standard_error, "");
        EXPECT_EQ(outcome.opened, (std::vector<testing::OpenedFile>{{name.typed, false}}));
        EXPECT_TRUE(read_file(name.file) == saved_picture());
    } else {
        const std::string shown = c.shown_cut ? name.typed.substr(0, 4092) + "..." : name.typed;
        EXPECT_EQ(outcome.run.exit_code, 1);
        EXPECT_EQ(outcome.run.standard_error, "quillmar: cannot open " + shown + ": " + c.reason + "\n");
        EXPECT_TRUE(outcome.opened.empty());
        if (!name.file.empty()) {
            EXPECT_TRUE(read_file(name.file) == small_picture());
        }
    }
    EXPECT_EQ(outcome.run.pc->bios_video.current_mode(), text_mode_03h) << "the display is switched back";
}

LongName three_hundred_characters_with_double_blanks(const std::string& directory) {
    std::string path = directory + "/My Pictures/scans of  the attic /";
    path += "cover page " + std::string(300 - path.size() - 15, 'x') + ".pcx";
    return {path, path};
}

LongName three_hundred_characters_with_single_blanks(const std::string& directory) {
    std::string path = directory + "/My Pictures/scans of the attic/";
    path += "cover page " + std::string(300 - path.size() - 15, 'x') + ".pcx";
    return {path, path};
}

LongName longest_path(const std::string& directory) {
    const std::string path = path_of_length(directory, 4095);
    return {path, path};
}

// The same file, named with one more slash.
LongName one_byte_longer(const std::string& directory) {
    const std::string path = path_of_length(directory, 4095);
    return {path, directory + "/" + path.substr(directory.size())};
}

LongName part_longer_than_the_system_takes(const std::string& directory) {
    return {"", directory + "/" + std::string(256, 'n') + ".pcx"};
}

LongName part_longer_than_the_system_takes_without_dot(const std::string& directory) {
    return {"", directory + "/" + std::string(300, 'n')};
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, LongNameTest,
    ::testing::Values(
        LongNameCase{"three_hundred_characters_with_blanks_quoted", three_hundred_characters_with_double_blanks, 300, false,
                     nullptr, false},
        LongNameCase{"three_hundred_characters_with_blanks_unquoted", three_hundred_characters_with_single_blanks,
                     300, true, nullptr, false},
        LongNameCase{"longest_path_linux_opens", longest_path, 4095, false, nullptr, false},
        LongNameCase{"one_byte_longer", one_byte_longer, 4096, false, "File name too long", true},
        LongNameCase{"part_longer_than_the_system_takes", part_longer_than_the_system_takes, 20 + 256 + 4, false,
                     "File name too long", false},
        LongNameCase{"part_longer_than_the_system_takes_without_dot", part_longer_than_the_system_takes_without_dot,
                     20 + 300, false, "File name too long", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
