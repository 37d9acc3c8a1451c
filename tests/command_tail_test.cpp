#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/usage_banner.h"
#include "platform/dos_services.h"

namespace quillmar {
namespace {

std::string text_of(const CommandTail& tail) {
    return std::string(tail.text.begin(), tail.text.begin() + tail.length);
}

TEST(CommandTail, KeepsWhatWasTypedAfterTheProgramName) {
    const CommandTail tail = build_command_tail({"a.pcx", "b"});
    EXPECT_EQ(text_of(tail), " a.pcx b");
    EXPECT_EQ(tail.text[tail.length], '\r');
    EXPECT_FALSE(tail.overlong);
}

TEST(CommandTail, AnEmptyArgumentIsOneBlank) {
    EXPECT_EQ(text_of(build_command_tail({""})), " ");
    EXPECT_EQ(build_command_tail({}).length, 0);
}

TEST(CommandTail, HoldsAtMost126Bytes) {
    const CommandTail full = build_command_tail({std::string(125, 'n')});
    EXPECT_EQ(full.length, 126);
    EXPECT_FALSE(full.overlong);
    EXPECT_TRUE(build_command_tail({std::string(126, 'n')}).overlong);
}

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
