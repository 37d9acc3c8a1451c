/*
 * Checks how a command tail becomes a file name and how the default extension is added to one. The
 * first table builds each tail with tail_of and hands it to build_file_name; the second copies a
 * name straight into the buffer and calls add_default_extension. Both compare the returned bool as
 * well as the text left in the array of file_name_size characters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "driver/file_name.h"
#include "machine/dos_services.h"

namespace quillmar {
namespace {

// A tail as DOS holds it: the text, then a carriage return.
CommandTail tail_of(const std::string& text, bool cut = false) {
    CommandTail tail;
    tail.cut = cut;
    // The length leaves out the carriage return stored after the text.
    tail.length = static_cast<std::uint16_t>(text.size());
    std::memcpy(tail.text.data(), text.data(), text.size());
    tail.text[text.size()] = '\r';
    return tail;
}

// BLANKS blanks, then LETTERS letters n: made whole, where " " + std::string(...)
// would have GCC 12 warn of an overlap that cannot happen (its bug 105329).
std::string blanks_then_letters(std::size_t blanks, std::size_t letters) {
    std::string text(blanks + letters, 'n');
    std::fill_n(text.begin(), blanks, ' ');
    return text;
}

struct NameCase {
    const char* name;
    std::string tail;
    // The expected return value. When it is false, file_name holds the shortened text with three
    // dots at its end.
    bool fits;
    std::string file_name;
    bool tail_cut = false;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.name; }

class FileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameTest, TakesTheNameFromTheTail) {
    const NameCase& c = GetParam();
    std::array<char, file_name_size> file_name{};
    // With x in every position, the text ends in the right place only if build_file_name writes
    // the terminating null itself.
    file_name.fill('x');
    ASSERT_EQ(build_file_name(tail_of(c.tail, c.tail_cut), file_name), c.fits);
    EXPECT_EQ(std::string(file_name.data()), c.file_name);
}

// One leading blank is dropped as the separator and the rest is kept, so four blanks before
// pic.pcx leave three. A name of 4096 letters is one too many: 4092 of them and three dots make
// 4095 again.
INSTANTIATE_TEST_SUITE_P(
    Tails, FileNameTest,
    ::testing::Values(
        NameCase{"the_blank_before_the_argument", " pic", true, "pic"},
        NameCase{"quoted_leading_blanks_belong_to_it", "    pic.pcx", true, "   pic.pcx"},
        NameCase{"tab_is_part_of_the_name", " \tpic", true, "\tpic"},
        NameCase{"further_words_belong_to_it", " a.pcx b", true, "a.pcx b"},
        NameCase{"trailing_blanks_belong_to_it", " pic  ", true, "pic  "},
        NameCase{"blanks_only", "   ", true, "  "},
        NameCase{"empty_argument", " ", true, ""},
        NameCase{"dot_in_a_directory_part", " ..\\pictures\\pic", true, "..\\pictures\\pic"},
        NameCase{"longest_name_linux_opens_fits", blanks_then_letters(1, 4095), true, std::string(4095, 'n')},
        NameCase{"quoted_blanks_count", blanks_then_letters(2, 4094), true, blanks_then_letters(1, 4094)},
        // What does not fit is kept as far as it goes, marked as cut, for the message.
        NameCase{"one_byte_more_is_cut", blanks_then_letters(1, 4096), false, std::string(4092, 'n') + "..."},
        NameCase{"a_cut_tail_is_too_long", " pic", false, "pic...", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ExtensionCase {
    const char* name;
    std::string file_name;
    bool added;
    std::string result;
};

std::ostream& operator<<(std::ostream& out, const ExtensionCase& c) { return out << c.name; }

class DefaultExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(DefaultExtensionTest, AddsPcxWhereItFits) {
    const ExtensionCase& c = GetParam();
    // The zero fill ends the name, because the memcpy below copies no terminating null.
    std::array<char, file_name_size> file_name{};
    std::memcpy(file_name.data(), c.file_name.data(), c.file_name.size());
    EXPECT_EQ(add_default_extension(file_name), c.added);
    EXPECT_EQ(std::string(file_name.data()), c.result);
}

// 4091 letters and the four characters of .pcx make 4095, which still fits. With 4092 the sum is
// 4096, so the call returns false and leaves the name as it was.
INSTANTIATE_TEST_SUITE_P(
    Names, DefaultExtensionTest,
    ::testing::Values(
        ExtensionCase{"short_name", "pic", true, "pic.pcx"},
        ExtensionCase{"longest_that_takes_it", std::string(4091, 'n'), true, std::string(4091, 'n') + ".pcx"},
        ExtensionCase{"one_byte_longer", std::string(4092, 'n'), false, std::string(4092, 'n')}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
