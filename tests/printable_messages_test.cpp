// Outside text in the built program's messages: a file name, a setting's
// value or a list of files, holding control characters or bytes that are not
// UTF-8, comes out on standard error printable, each such byte as \xHH, and
// an accented name as itself.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "printable_check.h"
#include "quillmar_process.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

using testing::ProcessOutcome;

// Bytes a name or a setting may hold, and how the program shows them.
struct Piece {
    const char* name;
    std::string bytes;
    std::string shown;
};

const std::vector<Piece> pieces = {
    {"escape", "\x1b]0;pwned\x07", "\\x1b]0;pwned\\x07"},
    {"bell", "\a", "\\x07"},
    {"carriage_return", "\r", "\\x0d"},
    {"line_feed", "\n", "\\x0a"},
    {"del", "\x7f", "\\x7f"},
    {"raw_c1_control", "\x9b", "\\x9b"},
    {"c1_control_in_utf8", "\xc2\x9b", "\\xc2\\x9b"},
    {"lone_lead_byte", "\xc3", "\\xc3"},
    {"overlong", "\xc0\xaf", "\\xc0\\xaf"},
    {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"above_u10ffff", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"accented", "caf\xc3\xa9", "caf\xc3\xa9"},
    {"emoji", "\xf0\x9f\x8e\xa8", "\xf0\x9f\x8e\xa8"},
};

// In arguments, settings, files and the line, "{dir}" stands for the test's
// directory, which holds the sample picture as sample.pcx.
struct MessageCase {
    std::string name;
    std::vector<std::string> arguments{};
    std::vector<std::string> environment{};
    std::vector<std::string> files{};   // each made holding a copy of the sample picture
    std::string line;                   // on standard error, without its newline
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

std::string in_directory(std::string text, const std::string& dir) {
    for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at)) {
        text.replace(at, 5, dir);
    }
    return text;
}

const std::string not_there = "No such file or directory";

// Every piece in every place outside text reaches a message from.
std::vector<MessageCase> every_piece_everywhere() {
    std::vector<MessageCase> cases;
    for (const Piece& piece : pieces) {
        const std::string name = piece.name;
        cases.push_back({.name = "file_name_" + name,
                         .arguments = {"{dir}/missing" + piece.bytes + ".pcx"},
                         .line = "quillmar: cannot open {dir}/missing" + piece.shown + ".pcx: " + not_there});
        cases.push_back({.name = "display_" + name,
                         .environment = {"QUILLMAR_DISPLAY=x" + piece.bytes},
                         .line = "quillmar: QUILLMAR_DISPLAY must be window or headless, not \"x" + piece.shown + "\""});
        cases.push_back({.name = "scaling_" + name,
                         .arguments = {"{dir}/sample.pcx"},
                         .environment = {"QUILLMAR_SCALING=x" + piece.bytes},
                         .line = "quillmar: QUILLMAR_SCALING must be even or nearest, not \"x" + piece.shown + "\""});
        cases.push_back({.name = "errors_" + name,
                         .arguments = {"{dir}/sample.pcx"},
                         .environment = {"QUILLMAR_ERRORS=x" + piece.bytes},
                         .line = "quillmar: QUILLMAR_ERRORS must be stderr or dialog, not \"x" + piece.shown + "\""});
        // A line end is a blank between keys: it never reaches the message.
        if (piece.bytes != "\r" && piece.bytes != "\n") {
            cases.push_back({.name = "keys_" + name,
                             .arguments = {"{dir}/sample.pcx"},
                             .environment = {"QUILLMAR_KEYS=Right x" + piece.bytes},
                             .line = "quillmar: QUILLMAR_KEYS: unknown key \"x" + piece.shown + "\""});
        }
        cases.push_back({.name = "screenshot_" + name,
                         .arguments = {"{dir}/sample.pcx"},
                         .environment = {"QUILLMAR_KEYS=Esc", "QUILLMAR_SCREENSHOT={dir}/missing" + piece.bytes + "/shot.png"},
                         .line = "quillmar: cannot write the screenshot {dir}/missing" + piece.shown + "/shot.png: " +
                                 not_there});
        cases.push_back({.name = "several_matches_" + name,
                         .arguments = {"{dir}/Pic" + piece.bytes + ".pcx"},
                         .files = {"PIC" + piece.bytes + ".pcx", "pic" + piece.bytes + ".pcx"},
                         .line = "quillmar: cannot open {dir}/Pic" + piece.shown +
                                 ".pcx: several files match when case is ignored (PIC" + piece.shown + ".pcx, pic" +
                                 piece.shown + ".pcx)"});
    }
    cases.push_back({.name = "keys_that_set_the_terminal_title",
                     .arguments = {"{dir}/sample.pcx"},
                     .environment = {"QUILLMAR_KEYS=Right \x1b]0;pwned\a"},
                     .line = "quillmar: QUILLMAR_KEYS: unknown key \"\\x1b]0;pwned\\x07\""});
    // Blanks at either end of a name are seen only between quotes.
    cases.push_back({.name = "file_name_ending_in_a_blank",
                     .arguments = {"{dir}/missing.pcx "},
                     .line = "quillmar: cannot open \"{dir}/missing.pcx \": " + not_there});
    cases.push_back({.name = "screenshot_ending_in_a_blank",
                     .arguments = {"{dir}/sample.pcx"},
                     .environment = {"QUILLMAR_KEYS=Esc", "QUILLMAR_SCREENSHOT={dir}/missing/shot.png "},
                     .line = "quillmar: cannot write the screenshot \"{dir}/missing/shot.png \": " + not_there});
    return cases;
}

class PrintableMessagesTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PrintableMessagesTest, ShowsOutsideTextPrintable) {
    const MessageCase& c = GetParam();
    testing::TemporaryDirectory directory;
    const std::string dir = directory.path();
    ASSERT_TRUE(testing::make_sample_picture(dir + "/sample.pcx"));
    for (const std::string& file : c.files) {
        std::ofstream(dir + "/" + file, std::ios::binary) << testing::file_contents(dir + "/sample.pcx");
    }

    testing::ProcessRequest request;
    for (const std::string& argument : c.arguments) request.arguments.push_back(in_directory(argument, dir));
    // No display, so that a run that went on would fail instead of opening a window.
    request.environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR="};
    bool display_set = false;
    for (const std::string& setting : c.environment) {
        request.environment.push_back(in_directory(setting, dir));
        display_set = display_set || setting.rfind("QUILLMAR_DISPLAY=", 0) == 0;
    }
    if (!display_set) request.environment.push_back("QUILLMAR_DISPLAY=headless");
    const ProcessOutcome outcome = run_quillmar(request, dir);

    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(testing::unprintable_in(outcome.standard_error, true), "") << outcome.standard_error;
    EXPECT_EQ(outcome.standard_error, in_directory(c.line, dir) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Messages, PrintableMessagesTest, ::testing::ValuesIn(every_piece_everywhere()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillmar
