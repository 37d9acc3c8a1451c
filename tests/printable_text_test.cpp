/*
 * Checks how arbitrary bytes are turned into text that can be printed: valid characters stay as
 * they are, while control characters and bytes that are not UTF-8 become \xHH. Tables give exact
 * results for whole strings and for a buffer of limited capacity, and a sweep over short byte
 * strings covers combinations the tables leave out. Whole results are also judged by a separate
 * iconv decoder, so a wrong expectation in a table does not pass unnoticed. The sweep decodes the
 * escapes again to show that no byte was lost or changed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "machine/printable_text.h"
#include "printable_check.h"

namespace quillmar {
namespace {

using testing::unprintable_in;

struct ShownCase {
    // GoogleTest takes this as the last part of the test's name, so it must be unique in its table
    // and hold only letters, digits and underscores.
    const char* name;
    // A std::string rather than a C string, so that a case can hold a NUL byte.
    std::string text;
    std::string shown;
};

std::ostream& operator<<(std::ostream& out, const ShownCase& c) { return out << c.name; }

class PrintableTextTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(PrintableTextTest, ShowsTheTextAsPrintableUtf8) {
    const ShownCase& c = GetParam();
    const std::string shown = printable(c.text);
    EXPECT_EQ(shown, c.shown);
    // Called without the final newline allowance, so a line feed left unescaped fails here too.
    EXPECT_EQ(unprintable_in(shown), "");
}

// Some literals are split because a hex escape takes in every hex digit that follows: "\x9b" "2J"
// keeps the 2 out of the escape. The C1 range is pinned from both sides: U+009F is escaped, U+00A0
// is kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableTextTest,
    ::testing::Values(
        ShownCase{"plain_ascii", "title.pcx", "title.pcx"},
        ShownCase{"escape", "a\x1b]0;x\x07.pcx", "a\\x1b]0;x\\x07.pcx"},
        ShownCase{"bell", "\a", "\\x07"},
        ShownCase{"carriage_return_and_line_feed", "a\r\nb", "a\\x0d\\x0ab"},
        ShownCase{"tab", "\tx", "\\x09x"},
        ShownCase{"nul_within_the_text", std::string("a\0b", 3), "a\\x00b"},
        ShownCase{"del", "\x7f", "\\x7f"},
        ShownCase{"raw_c1_control", "a\x9b" "2J", "a\\x9b2J"},
        ShownCase{"c1_control_in_utf8", "a\xc2\x9b" "2J", "a\\xc2\\x9b2J"},
        ShownCase{"last_c1_control_in_utf8", "\xc2\x9f", "\\xc2\\x9f"},
        ShownCase{"no_break_space_after_the_c1_controls", "\xc2\xa0", "\xc2\xa0"},
        ShownCase{"lone_lead_byte", "\xc3", "\\xc3"},
        ShownCase{"lead_byte_before_ascii", "\xc3" "a", "\\xc3a"},
        ShownCase{"raw_latin1_e_acute", "caf\xe9.pcx", "caf\\xe9.pcx"},
        ShownCase{"overlong_slash", "\xc0\xaf", "\\xc0\\xaf"},
        ShownCase{"overlong_three_bytes", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        ShownCase{"overlong_four_bytes", "\xf0\x80\x80\xaf", "\\xf0\\x80\\x80\\xaf"},
        ShownCase{"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        ShownCase{"above_u10ffff", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        ShownCase{"lead_byte_beyond_utf8", "\xf5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},
        ShownCase{"stray_continuation", "a\x80" "b", "a\\x80b"},
        ShownCase{"sequence_cut_at_the_end", "x\xe2\x82", "x\\xe2\\x82"},
        ShownCase{"sequence_cut_by_ascii", "\xe2\x82" "a", "\\xe2\\x82a"},
        ShownCase{"accented_name", "caf\xc3\xa9.pcx", "caf\xc3\xa9.pcx"},
        ShownCase{"three_byte_character", "\xe2\x82\xac", "\xe2\x82\xac"},
        ShownCase{"four_byte_emoji", "\xf0\x9f\x8e\xa8.pcx", "\xf0\x9f\x8e\xa8.pcx"},
        ShownCase{"highest_code_point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        ShownCase{"backslash_is_kept", "..\\pic\\x41", "..\\pic\\x41"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CutCase {
    const char* name;
    std::size_t capacity;   // of the buffer, the NUL included
    // What follows the "> " already there, without the closing NUL.
    std::string kept;
};

std::ostream& operator<<(std::ostream& out, const CutCase& c) { return out << c.name; }

class PrintableCutTest : public ::testing::TestWithParam<CutCase> {};

// "ab" then ESC, "é", an emoji and the C1 control CSI in UTF-8, after "> "
// already in the buffer.
TEST_P(PrintableCutTest, StopsBeforeTheFirstCharacterThatDoesNotFit) {
    const CutCase& c = GetParam();
    // Must stay larger than the largest capacity in the table, 24, because the byte just past the
    // capacity is read below.
    std::array<char, 32> buffer;
    buffer.fill('#');
    buffer[0] = '>';
    buffer[1] = ' ';
    const std::span<char> room(buffer.data(), c.capacity);
    // The returned length counts the two bytes already in the buffer as well, but not the NUL.
    const std::size_t length = append_printable(room, 2, "ab\x1b\xc3\xa9\xf0\x9f\x8e\xa8\xc2\x9bz");
    EXPECT_EQ(std::string(buffer.data(), length), "> " + c.kept);
    EXPECT_EQ(buffer[length], '\0');
    EXPECT_EQ(buffer[c.capacity], '#') << "written beyond the buffer";
}

// Each capacity is 2 for "> ", plus the text kept, plus 1 for the NUL: the whole escape needs 2 +
// 2 + 4 + 1 = 9. At 8 the escape is dropped, and so is the é after it, though 2 + 2 + 2 + 1 = 7
// would fit: writing stops, it does not skip. At 19 one \xHH of the C1 control would fit, but its
// two escapes go in together or not at all.
INSTANTIATE_TEST_SUITE_P(
    Capacities, PrintableCutTest,
    ::testing::Values(CutCase{"nothing_after_the_start", 3, ""},
                      CutCase{"plain_bytes", 5, "ab"},
                      CutCase{"an_escape_one_byte_short", 8, "ab"},
                      CutCase{"the_whole_escape", 9, "ab\\x1b"},
                      CutCase{"a_two_byte_character_one_byte_short", 10, "ab\\x1b"},
                      CutCase{"the_two_byte_character", 11, "ab\\x1b\xc3\xa9"},
                      CutCase{"the_emoji_one_byte_short", 14, "ab\\x1b\xc3\xa9"},
                      CutCase{"the_emoji", 15, "ab\\x1b\xc3\xa9\xf0\x9f\x8e\xa8"},
                      CutCase{"half_of_the_escaped_c1_control", 19, "ab\\x1b\xc3\xa9\xf0\x9f\x8e\xa8"},
                      CutCase{"all", 24, "ab\\x1b\xc3\xa9\xf0\x9f\x8e\xa8\\xc2\\x9bz"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads \xHH back into its byte; the texts tried hold no backslash of their own.
std::string unescaped(const std::string& shown) {
    std::string text;
    for (std::size_t at = 0; at < shown.size(); ++at) {
        if (shown[at] == '\\') {
            text += static_cast<char>(std::strtol(shown.substr(at + 2, 2).c_str(), nullptr, 16));
            // With the loop's own step this passes the four characters of \xHH.
            at += 3;
        } else {
            text += shown[at];
        }
    }
    return text;
}

// Every text of one or two bytes, and each of them before a three-byte
// character and at the end of an emoji's first bytes, comes out printable
// and says exactly what it was.
TEST(PrintableText, EveryShortTextComesOutPrintableAndReadsBack) {
    for (int first = 0; first < 256; ++first) {
        // A second of -1 stands for the text of one byte.
        for (int second = -1; second < 256; ++second) {
            std::string pair(1, static_cast<char>(first));
            if (second >= 0) pair += static_cast<char>(second);
            // printable keeps a backslash as it is, so unescaped would take it for the start of an
            // escape.
            if (pair.find('\\') != std::string::npos) continue;
            // The added character shows that a cut sequence does not swallow what follows it; the
            // emoji's first two bytes become a whole character for pairs such as 8E A8 and are
            // escaped when the pair does not complete them.
            for (const std::string& text : {pair, pair + "\xe2\x82\xac", "\xf0\x9f" + pair}) {
                const std::string shown = printable(text);
                ASSERT_EQ(unprintable_in(shown), "") << shown;
                ASSERT_EQ(unescaped(shown), text) << shown;
            }
        }
    }
}

// A dialog's lines stay lines; everything else in them is shown as any
// outside text is.
TEST(PrintableText, LinesKeepTheirBreaksAndNothingElse) {
    // Both line feeds stay, the empty line between them included, while the tab becomes \x09.
    EXPECT_EQ(printable_lines("saved: no\n\nReload\x1b[2J\tnow"), "saved: no\n\nReload\\x1b[2J\\x09now");
    EXPECT_EQ(printable_lines("one line\r"), "one line\\x0d");
    EXPECT_EQ(printable_lines(""), "");
}

}  // namespace
}  // namespace quillmar
