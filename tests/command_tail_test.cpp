/*
 * Checks how arguments are joined into a DOS-style command tail and that the usage banner has its
 * exact bytes. Arguments go through build_command_tail, and the tests look at the counted text,
 * the carriage return after it, the argument count and the flag for a cut tail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/usage_banner.h"
#include "machine/dos_services.h"

namespace quillmar {
namespace {

// Takes only the counted bytes, so the closing carriage return is left out.
std::string text_of(const CommandTail& tail) {
    return std::string(tail.text.begin(), tail.text.begin() + tail.length);
}

// Each argument gets a blank in front, making 8 characters here with the carriage return at index
// 8.
TEST(CommandTail, KeepsWhatWasTypedAfterTheProgramName) {
    const CommandTail tail = build_command_tail({"a.pcx", "b"});
    EXPECT_EQ(text_of(tail), " a.pcx b");
    EXPECT_EQ(tail.text[tail.length], '\r');
    EXPECT_FALSE(tail.cut);
    EXPECT_EQ(tail.argument_count, 2);
}

TEST(CommandTail, AnEmptyArgumentIsOneBlank) {
    EXPECT_EQ(text_of(build_command_tail({""})), " ");
    EXPECT_EQ(build_command_tail({""}).argument_count, 1);
    EXPECT_EQ(build_command_tail({}).length, 0);
    EXPECT_EQ(build_command_tail({}).argument_count, 0);
}

struct TailCase {
    const char* name;
    std::vector<std::string> arguments;
    std::size_t length;
    bool cut;
};

std::ostream& operator<<(std::ostream& out, const TailCase& c) { return out << c.name; }

class LongCommandTailTest : public ::testing::TestWithParam<TailCase> {};

// Far past DOS's 126 bytes: a name as long as Linux opens, and more.
TEST_P(LongCommandTailTest, KeepsWhatFitsAndSaysWhenItWasCut) {
    const TailCase& c = GetParam();
    const CommandTail tail = build_command_tail(c.arguments);
    EXPECT_EQ(tail.length, c.length);
    EXPECT_EQ(tail.cut, c.cut);
    EXPECT_EQ(tail.text[tail.length], '\r');
    std::string typed;
    // Rebuilds the uncut tail, so that a cut one must be its exact beginning.
    for (const std::string& argument : c.arguments) typed += " " + argument;
    EXPECT_EQ(text_of(tail), typed.substr(0, c.length));
}

// Blanks count towards the length: 61 + 71 + 4001 = 4133. A name of 8190 makes 8191 and just fits;
// one more byte, or another word, sets cut while the length stays 8191.
INSTANTIATE_TEST_SUITE_P(
    Lengths, LongCommandTailTest,
    ::testing::Values(
        TailCase{"longest_name", {std::string(4095, 'n')}, 4096, false},
        TailCase{"many_words", {std::string(60, 'n'), std::string(70, 'n'), std::string(4000, 'n')}, 4133, false},
        TailCase{"full", {std::string(8190, 'n')}, 8191, false},
        TailCase{"one_byte_too_many", {std::string(8191, 'n')}, 8191, true},
        TailCase{"no_room_for_the_next_word", {std::string(8190, 'n'), "more"}, 8191, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The closing dollar sign is the end mark of strings printed by DOS function 09h.
TEST(UsageBanner, IsSevenLinesEachEndingInLineFeedThenCarriageReturn) {
    const std::string expected =
        "QUILLMAR - palette-editor in screen-mode 640*350*16 (mode 10h).\x0A\x0D"
        "\x0A\x0D"
        "Use: quillmar file_name[.pcx]\x0A\x0D"
        "Hot-key:  <Up>,<Down>,<Left>,<Right> - cursor-motion,\x0A\x0D"
        "          <Space> - to change bit of palette-register,\x0A\x0D"
        "          <Enter> - exit with save of palette,\x0A\x0D"
        "          <Esc> - exit without save of palette.\x0A\x0D"
        "$";
    EXPECT_EQ(std::string(usage_banner), expected);
}

}  // namespace
}  // namespace quillmar
