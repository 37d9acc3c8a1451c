/*
 * Compares whole error lines, prefix included, with the text expected of them. The table rows
 * share one body, which makes a fresh ErrorLine, asks for quoting where the row says so, then
 * passes the action, name and reason to set and reads the result with text. Two further tests
 * cover the longest input and the message for a window that cannot be opened.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "driver/error_line.h"
#include "printable_check.h"

namespace quillmar {
namespace {

struct LineCase {
    const char* name;
    std::string file;
    std::string reason;
    std::string line;
    // When true, the body calls quote_names before set. That call alone decides between a.pcx
    // b.pcx, which comes out quoted, and my pic.pcx, which has a blank inside it too but stays
    // bare.
    bool joined_from_several_words = false;
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << c.name; }

class ErrorLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ErrorLineTest, ShowsTheNameAndTheReasonPrintable) {
    const LineCase& c = GetParam();
    ErrorLine line;
    if (c.joined_from_several_words) line.quote_names();
    line.set("cannot open", c.file.c_str(), c.reason.c_str());
    EXPECT_EQ(std::string(line.text()), c.line);
}

// The bytes C3 A9 are UTF-8 for a printable letter and pass unchanged, while C2 85 encodes a
// control character, so both its bytes are shown as hex.
INSTANTIATE_TEST_SUITE_P(
    Lines, ErrorLineTest,
    ::testing::Values(
        LineCase{"plain", "pic.pcx", "not a PCX picture", "quillmar: cannot open pic.pcx: not a PCX picture"},
        LineCase{"blanks_inside_a_name_need_no_quotes", "my pic.pcx", "x", "quillmar: cannot open my pic.pcx: x"},
        LineCase{"a_name_of_several_words_quoted", "a.pcx b.pcx", "x", "quillmar: cannot open \"a.pcx b.pcx\": x", true},
        LineCase{"leading_blank_quoted", " x.pcx", "x", "quillmar: cannot open \" x.pcx\": x"},
        LineCase{"trailing_blank_quoted", "x.pcx ", "x", "quillmar: cannot open \"x.pcx \": x"},
        LineCase{"empty_name_quoted", "", "x", "quillmar: cannot open \"\": x"},
        LineCase{"controls_in_the_name", "a\x1b[2J\x9b.pcx", "x", "quillmar: cannot open a\\x1b[2J\\x9b.pcx: x"},
        LineCase{"a_tab_is_no_blank_to_quote", "\tx.pcx", "x", "quillmar: cannot open \\x09x.pcx: x"},
        LineCase{"controls_in_the_reason", "pic.pcx", "line one\nline two\r\xc2\x85",
                 "quillmar: cannot open pic.pcx: line one\\x0aline two\\x0d\\xc2\\x85"},
        LineCase{"accented_name_as_itself", "\xc3\xa9t\xc3\xa9.pcx", "x",
                 "quillmar: cannot open \xc3\xa9t\xc3\xa9.pcx: x"}),
    [](const auto& info) { return std::string(info.param.name); });

// The longest name and reason, every byte of them shown as \xHH, still fit
// with the words around them.
TEST(ErrorLine, HoldsTheLongestNameAndReasonWithEveryByteShown) {
    const std::string name(file_name_size - 1, '\x1b');
    // FF occurs in no valid UTF-8 text, so each byte is shown by itself and takes four characters
    // in the line.
    const std::string reason(Fault::reason_capacity - 1, '\xff');
    ErrorLine line;
    line.set("could not save the palette to", name.c_str(), reason.c_str());
    std::string expected = "quillmar: could not save the palette to ";
    for (std::size_t i = 0; i < name.size(); ++i) expected += "\\x1b";
    expected += ": ";
    for (std::size_t i = 0; i < reason.size(); ++i) expected += "\\xff";
    EXPECT_EQ(std::string(line.text()), expected);
}

TEST(ErrorLine, NoScreenShowsTheFaultPrintable) {
    ErrorLine line;
    line.set_no_screen(Fault::because("cannot reach the display :0\x1b]2;x\x07"));
    EXPECT_EQ(std::string(line.text()),
              "quillmar: cannot open a window: cannot reach the display :0\\x1b]2;x\\x07 "
              "(set QUILLMAR_DISPLAY=headless to run without one)");
    // An empty result means that no unprintable byte was found.
    EXPECT_EQ(testing::unprintable_in(line.text()), "");
}

}  // namespace
}  // namespace quillmar
