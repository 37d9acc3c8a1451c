// Hostile files handed to the built program: cut short, full of empty runs,
// headers whose fields point far off the screen, noise, and things that are
// not regular files at all. Each run must end by itself within a second, with
// exit code 0, or 1 and one line on standard error naming the file, and leave
// the file exactly as it was.
#include <gtest/gtest.h>

#include <chrono>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "pcx_builder.h"
#include "quillmar_process.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

using testing::Bytes;

// Runs take some 5 ms, some 50 ms under the sanitizers. A run still going
// after 5 s is a hang, or a decoding gone quadratic on the huge files here;
// how fast the runs are is the benchmarks' business.
constexpr std::chrono::milliseconds hang_after{5000};

// The shortest file that still opens: 128 bytes are not fewer than the header needs, so the case
// list expects exit code 0 here, where ten bytes give 1.
Bytes header_alone() {
    Bytes header = testing::striped_picture();
    header.resize(128);
    return header;
}

Bytes header_then(const Bytes& pattern, int times) {
    Bytes image = header_alone();
    for (int i = 0; i < times; ++i) image.insert(image.end(), pattern.begin(), pattern.end());
    return image;
}

struct Field {
    std::size_t offset;
    int value;
};
constexpr std::size_t xmin = 4, ymin = 6, xmax = 8, ymax = 10, bytes_per_line = 66;

// The striped picture with some header words changed.
std::function<Bytes()> striped_picture_with(std::initializer_list<Field> fields) {
    // The list's elements live only until the end of the expression that made them, while the
    // returned function runs later, inside the test. The vector is a copy, which the lambda then
    // carries by value.
    const std::vector<Field> changes(fields);
    return [changes] {
        Bytes image = testing::striped_picture();
        for (const Field& field : changes) testing::put_word(image, field.offset, field.value);
        return image;
    };
}

Bytes random_bytes() {
    // The fixed seed gives the same bytes on each run. The expected reason depends on that, since
    // other bytes could by chance begin like a picture.
    std::mt19937 generator(20240611);
    Bytes image(100000);
    for (std::uint8_t& byte : image) byte = static_cast<std::uint8_t>(generator());
    return image;
}

enum class Kind { regular_file, file_without_write_permission, directory, fifo, socket, dangling_link, long_dangling_link };

// Longer than the reason has room for, with the words around it, in names
// short enough for the system to look them up.
std::string long_link_target() {
    // Starts at 4 characters and grows by 5, so it stops at 4 + 60 * 5 = 304. A single name of
    // that length would pass the usual limit of 255 bytes, and looking it up would fail for its
    // length instead of for a missing file.
    std::string target = "gone";
    while (target.size() < 300) target += "/gone";
    return target;
}

struct BadFile {
    const char* name;
    Kind kind;
    // Null for the other kinds, whose branches in the test never call it.
    std::function<Bytes()> contents;   // of a regular file
    int exit_code;
    std::string reason;                // after "quillmar: cannot open <path>: ", when it is 1
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class BadFileTest : public ::testing::TestWithParam<BadFile> {};

// Puts the bad file in place, runs the program on it, then checks how the run ended and what is
// left at the path. The setup uses ASSERT, because without the file the later checks would mean
// nothing.
TEST_P(BadFileTest, EndsQuicklyAndLeavesTheFileAsItWas) {
    const BadFile& c = GetParam();
    testing::TemporaryDirectory directory;
    const std::string path = directory.path() + "/bad.pcx";
    testing::ProcessRequest request;
    request.arguments = {path};
    request.environment = {"QUILLMAR_DISPLAY=headless", "QUILLMAR_KEYS=Right Space Esc"};

    Bytes original;
    switch (c.kind) {
    case Kind::regular_file:
    case Kind::file_without_write_permission: {
        original = c.contents();
        // The stream is a temporary, flushed and closed at the end of this statement, so the
        // program finds the whole file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(original.data()), static_cast<std::streamsize>(original.size()));
        break;
    }
    case Kind::directory: ASSERT_EQ(mkdir(path.c_str(), 0755), 0); break;
    // A plain open of a named pipe for reading blocks until somebody opens the other end, and
    // nobody does here. A program that waited for that would run into the time limit.
    case Kind::fifo: ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); break;
    case Kind::socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(listening, 0);
        ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // Closing the descriptor leaves the socket's name in the directory, so the program still
        // meets a socket at the path.
        close(listening);
        break;
    }
    case Kind::dangling_link: ASSERT_EQ(symlink("gone.pcx", path.c_str()), 0); break;
    case Kind::long_dangling_link: ASSERT_EQ(symlink(long_link_target().c_str(), path.c_str()), 0); break;
    }
    // Root can write to a file whatever its mode, so this case means something only for an
    // ordinary user. The mode is set after the contents are written, since 0444 would keep such a
    // user from writing them.
    if (c.kind == Kind::file_without_write_permission) {
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        if (!testing::run_as_ordinary_user(request, directory.path())) {
            GTEST_SKIP() << "running as root, and user 'nobody' is missing or cannot run a copy of " << QUILLMAR_BINARY;
        }
    }
    request.kill_after = hang_after;
    const testing::ProcessOutcome outcome = run_quillmar(request, directory.path());

    // A killed run has no exit code of its own to compare, so the test stops here. The checks on
    // the outcome that follow use EXPECT, and one run can report several differences.
    ASSERT_FALSE(outcome.killed_for_taking_too_long) << "still running after 5 s";
    EXPECT_EQ(outcome.signal, 0) << "ended by signal " << outcome.signal << "\n" << outcome.standard_error;
    RecordProperty("seconds", std::to_string(outcome.seconds));
    EXPECT_EQ(outcome.exit_code, c.exit_code) << outcome.standard_error;
    EXPECT_EQ(outcome.standard_output, "");
    if (c.exit_code == 0) {
        EXPECT_EQ(outcome.standard_error, "");
    } else {
        EXPECT_EQ(outcome.standard_error, "quillmar: cannot open " + path + ": " + c.reason + "\n");
    }

    struct stat status {};
    // lstat looks at the link itself; stat would follow a dangling link to its missing target and
    // fail.
    ASSERT_EQ(lstat(path.c_str(), &status), 0) << "the file is gone";
    switch (c.kind) {
    case Kind::regular_file:
    case Kind::file_without_write_permission: {
        EXPECT_TRUE(S_ISREG(status.st_mode));
        const std::string now = testing::file_contents(path);
        EXPECT_TRUE(now == std::string(original.begin(), original.end())) << "the file changed";
        break;
    }
    case Kind::directory: EXPECT_TRUE(S_ISDIR(status.st_mode)); break;
    case Kind::fifo: EXPECT_TRUE(S_ISFIFO(status.st_mode)); break;
    case Kind::socket: EXPECT_TRUE(S_ISSOCK(status.st_mode)); break;
    case Kind::dangling_link:
    case Kind::long_dangling_link: EXPECT_TRUE(S_ISLNK(status.st_mode)); break;
    }
}

const char* const too_short = "the file is shorter than the 128-byte picture header";

// Damaged sizes or data must still open with exit code 0; a short header, bytes that are no
// picture, or something other than a regular file must give 1. In PCX data a byte with both top
// bits set holds a run length in its low six bits, so C0 is a run of none and FF FF is 63 bytes of
// FF: 70000 bytes of FF decode to 35000 * 63 = 2205000. Columns 30000 to 30639 have an ordinary
// width of 640 but lie far off the screen.
INSTANTIATE_TEST_SUITE_P(
    HostileFiles, BadFileTest,
    ::testing::Values(
        BadFile{"empty_file", Kind::regular_file, [] { return Bytes{}; }, 1, too_short},
        BadFile{"ten_bytes", Kind::regular_file, [] { return Bytes(10, 0x0A); }, 1, too_short},
        BadFile{"header_alone", Kind::regular_file, header_alone, 0, ""},
        BadFile{"header_then_5000_empty_runs", Kind::regular_file, [] { return header_then({0xC0, 0x00}, 5000); },
                0, ""},
        BadFile{"header_then_5000_c0_bytes", Kind::regular_file, [] { return header_then({0xC0}, 5000); }, 0, ""},
        BadFile{"bytes_per_line_32767", Kind::regular_file, striped_picture_with({{bytes_per_line, 32767}}), 0, ""},
        BadFile{"bytes_per_line_minus_5", Kind::regular_file, striped_picture_with({{bytes_per_line, -5}}), 0, ""},
        BadFile{"xmin_greater_than_xmax", Kind::regular_file, striped_picture_with({{xmin, 600}, {xmax, 10}}), 0, ""},
        BadFile{"one_byte_column", Kind::regular_file, striped_picture_with({{xmin, 0}, {xmax, 7}}), 0, ""},
        BadFile{"xmin_30000", Kind::regular_file, striped_picture_with({{xmin, 30000}, {xmax, 30639}}), 0, ""},
        BadFile{"xmin_minus_32768", Kind::regular_file, striped_picture_with({{xmin, -32768}}), 0, ""},
        BadFile{"ymin_minus_32768", Kind::regular_file, striped_picture_with({{ymin, -32768}}), 0, ""},
        BadFile{"ymin_minus_32768_bytes_per_line_32767", Kind::regular_file,
                striped_picture_with({{ymin, -32768}, {bytes_per_line, 32767}}), 0, ""},
        BadFile{"every_field_at_its_extreme", Kind::regular_file,
                striped_picture_with({{xmin, -32768}, {ymin, -32768}, {xmax, 32767}, {ymax, 32767}, {bytes_per_line, 32767}}),
                0, ""},
        BadFile{"random_bytes", Kind::regular_file, random_bytes, 1, "not a PCX picture"},
        BadFile{"ff_bytes_70000", Kind::regular_file, [] { return Bytes(70000, 0xFF); }, 1, "not a PCX picture"},
        BadFile{"random_data_after_the_header", Kind::regular_file,
                [] { return header_then(random_bytes(), 1); }, 0, ""},
        BadFile{"ff_data_after_the_header", Kind::regular_file, [] { return header_then({0xFF}, 70000); }, 0, ""},
        BadFile{"directory", Kind::directory, nullptr, 1, "Is a directory"},
        BadFile{"fifo", Kind::fifo, nullptr, 1, "not a regular file (a named pipe)"},
        BadFile{"socket", Kind::socket, nullptr, 1, "not a regular file (a socket)"},
        BadFile{"dangling_link", Kind::dangling_link, nullptr, 1, "a link to a file that does not exist (gone.pcx)"},
        // The target is cut so that the reason keeps its closing parenthesis.
        BadFile{"dangling_link_to_a_long_name", Kind::long_dangling_link, nullptr, 1,
                "a link to a file that does not exist (" + long_link_target().substr(0, 216) + ")"},
        BadFile{"no_write_permission_is_only_viewed", Kind::file_without_write_permission, header_alone, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
