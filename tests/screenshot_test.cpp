/*
 * Checks PNG writing at three levels: the PNG writer given a frame, the screenshot recorder fed
 * frame by frame, and the finished program run as a process. Frames are filled by hand or scanned
 * out of a small card, written into a temporary directory of the test's own, and judged by the
 * file names left there and by the pixels that libpng reads back. Failures are provoked with real
 * system errors, so these tests need a POSIX system with fork, resource limits and symbolic links.
 * The read-back helpers report a bad file as a test failure and hand back no pixels, so a test
 * checks for that before it looks at one.
 */
#include <gtest/gtest.h>

#include <png.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "machine/ega_card.h"
#include "machine/rgb.h"
#include "machine/scan_out.h"
#include "machine/screen_frame.h"
#include "host/screenshot.h"

#include "quillmar_process.h"
#include "temporary_directory.h"

namespace quillmar {
namespace {

namespace fs = std::filesystem;

using testing::TemporaryDirectory;

// A file that can't be opened gives an empty vector, not an error, so a caller checks the size
// before it indexes.
std::vector<std::uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The caller makes sure that four bytes exist from `at` on. The top byte is widened before the
// shift, since as a plain int it could reach the sign bit. Bytes 00 00 02 80 give 2 * 256 + 128 =
// 640.
std::uint32_t big_endian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// A PNG file as libpng's full reader sees it: the pixels, and the pHYs
// chunk as a viewer finds it before the image data.
struct PngContents {
    std::vector<Rgb> pixels;   // empty unless the file is 640x350 8-bit RGB
    // While this is false the three fields below hold only their defaults.
    bool has_pixel_shape = false;
    png_uint_32 x_pixels_per_unit = 0;
    png_uint_32 y_pixels_per_unit = 0;
    int unit = -1;
};

// libpng ends its errors in a longjmp back here, past any destructor: the
// objects that have one belong to the caller. A wrong CRC fails the read,
// even in an ancillary chunk such as pHYs, which libpng would otherwise drop
// with only a warning.
const char* read_png_from(std::FILE* file, PngContents& contents) {
    // With no error handlers given, libpng prints its message to standard error, which is the
    // "above" that the failure text below refers to.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Returns 0 when first called and nonzero when libpng jumps back. Both pointers are set before
    // it and left alone until they are destroyed, so they still hold their values after a jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return "libpng could not read it (its reason is above)";
    }
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_init_io(png, file);
    png_read_info(png, info);
    // This has to come before the rows are read: the buffer below has room for exactly 640x350
    // pixels of three bytes, and libpng would write a wider row or an alpha channel past its end.
    if (png_get_image_width(png, info) != screen_width || png_get_image_height(png, info) != screen_height ||
        png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return "it is not a 640x350 8-bit RGB picture";
    }
    // Asked before the image is read, so a pHYs that comes after the image data does not count.
    contents.has_pixel_shape = png_get_pHYs(png, info, &contents.x_pixels_per_unit, &contents.y_pixels_per_unit,
                                            &contents.unit) != 0;
    contents.pixels.resize(screen_width * screen_height);
    std::array<png_bytep, screen_height> rows{};
    // libpng writes 640 * 3 = 1920 bytes through each pointer, so Rgb must stay three bytes in the
    // order red, green, blue with no padding. Row 2 starts at pixel 1280.
    for (int y = 0; y < screen_height; ++y) rows[y] = reinterpret_cast<png_bytep>(&contents.pixels[y * screen_width]);
    png_read_image(png, rows.data());
    // Reads on to the end of the file's chunks, so damage behind the image data fails the read
    // too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return nullptr;
}

// ADD_FAILURE marks the test as failed but lets it run on, so callers still get a result and must
// cope with empty pixels.
PngContents read_png(const std::string& path) {
    PngContents contents;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        ADD_FAILURE() << path << ": " << std::strerror(errno);
        return contents;
    }
    if (const char* failure = read_png_from(file, contents)) {
        ADD_FAILURE() << path << ": " << failure;
        // A read that breaks off in the image has already sized the vector and perhaps filled some
        // rows; they must not pass for a picture.
        contents.pixels.clear();
    }
    std::fclose(file);
    return contents;
}

// at() guards only the end of the vector: x has to stay below 640, as (640, 0) would give pixel
// (0, 1).
Rgb pixel(const std::vector<Rgb>& pixels, int x, int y) { return pixels.at(y * screen_width + x); }

TEST(WritePng, StoresEveryPixelAsEightBitRgb) {
    TemporaryDirectory directory;
    auto frame = std::make_unique<ScreenFrame>();
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            // Gives each pixel a colour of its own, so a moved or swapped one shows. The first two
            // components wrap at 256 and the third tells the blocks apart: (300, 260) becomes 44,
            // 4, 110. Its largest value is 2 * 100 + 10 = 210, which fits a byte.
            frame->pixels[y * screen_width + x] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                                   static_cast<std::uint8_t>(x / 256 * 100 + y / 256 * 10)};
        }
    }
    const std::string path = directory / "frame.png";

    const Fault fault = write_png(path.c_str(), *frame);

    ASSERT_FALSE(fault) << fault.text();
    // IHDR, the first chunk after the 8-byte signature: width, height, bit
    // depth 8 and colour type 2 (RGB, no alpha).
    const std::vector<std::uint8_t> bytes = file_bytes(path);
    // The last byte looked at below is number 25.
    ASSERT_GE(bytes.size(), 26u);
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(big_endian(bytes, 16), 640u);
    EXPECT_EQ(big_endian(bytes, 20), 350u);
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], 2);
    const std::vector<Rgb> pixels = read_png(path).pixels;
    ASSERT_EQ(pixels.size(), frame->pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        ASSERT_EQ(pixels[i], frame->pixels[i]) << "pixel " << i % screen_width << "," << i / screen_width;
    }
}

// A viewer that honours pHYs makes a pixel 1/x of a unit wide and 1/y tall,
// the screen (640/x) by (350/y) units: that has to be 4 by 3.
TEST(WritePng, MarksItsPixelsToShowTheScreenAtFourToThree) {
    TemporaryDirectory directory;
    const std::string path = directory / "frame.png";
    const auto frame = std::make_unique<ScreenFrame>();

    const Fault fault = write_png(path.c_str(), *frame);

    ASSERT_FALSE(fault) << fault.text();
    const PngContents png = read_png(path);
    ASSERT_TRUE(png.has_pixel_shape) << "no pHYs before the image data";
    // An unknown unit states only the ratio of the two numbers, not a physical size.
    EXPECT_EQ(png.unit, PNG_RESOLUTION_UNKNOWN);
    // Two zeros would satisfy the equation below as 0 = 0. A pair that rightly satisfies it is x
    // 48, y 35: 640 * 35 * 3 and 350 * 48 * 4 are both 67,200.
    ASSERT_GT(png.x_pixels_per_unit, 0u);
    ASSERT_GT(png.y_pixels_per_unit, 0u);
    // 640/x : 350/y = 4:3, multiplied out to stay in whole numbers.
    EXPECT_EQ(std::uint64_t{screen_width} * png.y_pixels_per_unit * 3,
              std::uint64_t{screen_height} * png.x_pixels_per_unit * 4)
        << "pixels per unit: x " << png.x_pixels_per_unit << ", y " << png.y_pixels_per_unit;
}

struct WriteFaultCase {
    const char* name;
    const char* path;   // in the test's directory unless absolute
    int error;
};

// GoogleTest prints a case through this operator when a test fails; without it the struct would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const WriteFaultCase& c) { return out << c.name; }

class WritePngFault : public ::testing::TestWithParam<WriteFaultCase> {};

TEST_P(WritePngFault, NamesTheSystemError) {
    const WriteFaultCase& c = GetParam();
    TemporaryDirectory directory;
    // The target of the EISDIR case; the other cases leave it alone.
    fs::create_directory(fs::path(directory.path()) / "a_directory");
    const std::string path = c.path[0] == '/' ? std::string(c.path) : directory / c.path;
    const ScreenFrame frame{};

    const Fault fault = write_png(path.c_str(), frame);

    EXPECT_EQ(fault.os_error, c.error) << fault.text();
}

// On Linux /dev/full can be opened but refuses what is written to it, so that case is about an
// error in writing, while the first is about a folder that isn't there.
INSTANTIATE_TEST_SUITE_P(
    Paths, WritePngFault,
    ::testing::Values(WriteFaultCase{"missing_directory", "no/such/shot.png", ENOENT},
                      WriteFaultCase{"path_is_a_directory", "a_directory", EISDIR},
                      WriteFaultCase{"full_device", "/dev/full", ENOSPC}),
    [](const auto& info) { return std::string(info.param.name); });

// A card in mode 10h whose pixel (0,0) is colour 15 and the rest colour 0, with
// the palette a mode set loads: white on black.
std::unique_ptr<EgaCard> card_with_white_dot() {
    auto card = std::make_unique<EgaCard>();
    // The top bit of a plane's first byte is the leftmost pixel. Set in all four planes it makes
    // 1111b, colour 15.
    for (int p = 0; p < 4; ++p) card->planes.store(p, 0, 0x80);
    card->attribute.palette = default_ega_palette;
    card->attribute.address = 0x20;
    return card;
}

// The card's screen as the PC hands it to the screenshots.
std::unique_ptr<ScreenFrame> frame_of(const EgaCard& card) {
    // A frame holds finished colours, so a later palette change does not reach it: the tests scan
    // the card again for each wait.
    auto frame = std::make_unique<ScreenFrame>();
    scan_out(card, *frame);
    return frame;
}

constexpr Rgb black{0x00, 0x00, 0x00};
constexpr Rgb white{0xFF, 0xFF, 0xFF};
// What palette value 04h shows: only the high red bit is set, which is level AAh.
constexpr Rgb red{0xAA, 0x00, 0x00};

struct NumberedCase {
    const char* name;
    const char* pattern;
    std::vector<std::string> files;   // after three waits and the end of the mode
};

std::ostream& operator<<(std::ostream& out, const NumberedCase& c) { return out << c.name; }

class NumberedScreenshots : public ::testing::TestWithParam<NumberedCase> {};

TEST_P(NumberedScreenshots, WriteOnePictureAtEveryWait) {
    const NumberedCase& c = GetParam();
    TemporaryDirectory directory;
    // Stands where a real display would be. Declared before the screenshots that refer to it, so
    // it is destroyed after them.
    FrontEnd shown_nowhere;
    Screenshots screenshots(directory / c.pattern, shown_nowhere);
    auto card = card_with_white_dot();
    ASSERT_TRUE(screenshots.numbered());

    screenshots.show(*frame_of(*card));
    // Only the palette changes between waits, never the planes, so each file shows by its dot
    // which wait it came from: white, red, then black.
    card->attribute.palette[15] = 0x04;
    screenshots.show(*frame_of(*card));
    card->attribute.palette[15] = 0x00;
    screenshots.show(*frame_of(*card));
    // With a numbered pattern this must add no fourth picture; the comparison of names below would
    // show one.
    screenshots.leaving_graphics_mode(*frame_of(*card));

    ASSERT_FALSE(screenshots.fault()) << screenshots.failed_path() << ": " << screenshots.fault().text();
    EXPECT_EQ(directory.names(), std::set<std::string>(c.files.begin(), c.files.end()));
    // Keeps the loop below inside both the file list and the three colours.
    ASSERT_EQ(c.files.size(), 3u);
    const Rgb dot_at_each_wait[] = {white, red, black};
    for (std::size_t n = 0; n < 3; ++n) {
        const std::vector<Rgb> pixels = read_png(directory / c.files[n]).pixels;
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(pixel(pixels, 0, 0), dot_at_each_wait[n]) << c.files[n];
        EXPECT_EQ(pixel(pixels, 1, 0), black) << c.files[n];
    }
}

// Only the first %d gives way to the number, so at the second wait "%d-%d.png" becomes "1-%d.png".
// Other percent signs stay as written, which rules out using the pattern as a printf format.
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberedScreenshots,
    ::testing::Values(
        NumberedCase{"plain", "shot-%d.png", {"shot-0.png", "shot-1.png", "shot-2.png"}},
        NumberedCase{"other_percent_signs_kept", "%s-%d-%%.png", {"%s-0-%%.png", "%s-1-%%.png", "%s-2-%%.png"}},
        NumberedCase{"only_the_first_number", "%d-%d.png", {"0-%d.png", "1-%d.png", "2-%d.png"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Screenshots, WithoutNumberTakeOnePictureAsTheModeIsLeft) {
    TemporaryDirectory directory;
    FrontEnd shown_nowhere;
    Screenshots screenshots(directory / "last-%s.png", shown_nowhere);
    auto card = card_with_white_dot();
    ASSERT_FALSE(screenshots.numbered());

    screenshots.show(*frame_of(*card));
    screenshots.show(*frame_of(*card));
    EXPECT_TRUE(directory.names().empty());
    // Changed after the last wait, so a red dot proves that the picture comes from the frame
    // handed over on leaving and not from one kept earlier, whose dot was white.
    card->attribute.palette[15] = 0x04;
    screenshots.leaving_graphics_mode(*frame_of(*card));

    ASSERT_FALSE(screenshots.fault()) << screenshots.fault().text();
    EXPECT_EQ(directory.names(), std::set<std::string>{"last-%s.png"});
    const std::vector<Rgb> pixels = read_png(directory / "last-%s.png").pixels;
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixel(pixels, 0, 0), red);
}

TEST(Screenshots, KeepTheFirstFailureAndGoOnTrying) {
    TemporaryDirectory directory;
    FrontEnd shown_nowhere;
    Screenshots screenshots(directory / "later/shot-%d.png", shown_nowhere);
    auto card = card_with_white_dot();

    screenshots.show(*frame_of(*card));
    screenshots.show(*frame_of(*card));
    // The first two pictures failed for want of this folder. Failures use up their numbers, so the
    // third is shot-2, and its success does not clear the fault kept from shot-0.
    fs::create_directory(fs::path(directory.path()) / "later");
    screenshots.show(*frame_of(*card));

    EXPECT_EQ(screenshots.fault().os_error, ENOENT);
    EXPECT_EQ(screenshots.failed_path(), directory / "later/shot-0.png");
    EXPECT_EQ(directory.names(), std::set<std::string>{"later"});
    EXPECT_TRUE(fs::exists(fs::path(directory.path()) / "later/shot-2.png"));
    EXPECT_FALSE(fs::exists(fs::path(directory.path()) / "later/shot-1.png"));
}

// A screenshot that fails half way, here at the file-size limit, leaves what
// its path held before, and no file of its own.
TEST(WritePng, AFailedScreenshotLeavesTheEarlierFile) {
    TemporaryDirectory directory;
    const std::string path = directory / "shot.png";
    const std::string earlier = "an earlier screenshot";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the fork.
    std::ofstream(path) << earlier;

    // The size limit holds for a whole process, so it is set in a child and the parent can go on
    // writing files.
    const pid_t child = fork();
    if (child == 0) {
        const rlimit small{100, 100};
        // By default this signal would kill the child at the limit; ignored, it lets the write
        // fail with EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // Even a blank frame is too big for 100 bytes: it has 672,000 bytes of pixels, and deflate
        // shrinks data at most about 1032 to 1, to some 650 bytes.
        const ScreenFrame frame{};
        const bool failed = setrlimit(RLIMIT_FSIZE, &small) == 0 && write_png(path.c_str(), frame).os_error == EFBIG;
        // Leaves without running destructors, so the child does not clean up the directory that
        // the parent still has to inspect.
        _exit(failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail with EFBIG";
    EXPECT_EQ(testing::file_contents(path), earlier);
    EXPECT_EQ(directory.names(), std::set<std::string>{"shot.png"});
}

struct OverPictureCase {
    const char* name;
    const char* picture;      // the file opened
    const char* screenshot;   // QUILLMAR_SCREENSHOT, in the same folder
    const char* refused;      // the screenshot named in the message
    const char* link;         // a link made to the picture under this name, if any
};

std::ostream& operator<<(std::ostream& out, const OverPictureCase& c) { return out << c.name; }

class ScreenshotOverPicture : public ::testing::TestWithParam<OverPictureCase> {};

TEST_P(ScreenshotOverPicture, IsRefusedAndThePictureStays) {
    const OverPictureCase& c = GetParam();
    TemporaryDirectory directory;
    const std::string picture = directory / c.picture;
    ASSERT_TRUE(testing::make_sample_picture(picture));
    // The link's target is a bare name, which resolves from the link's own folder, where the
    // picture lies.
    if (c.link != nullptr) fs::create_symlink(c.picture, directory / c.link);
    const std::vector<std::uint8_t> before = file_bytes(picture);
    testing::ProcessRequest request;
    request.arguments = {picture};
    request.environment = {"QUILLMAR_DISPLAY=headless", "QUILLMAR_KEYS=x",
                           "QUILLMAR_SCREENSHOT=" + (directory / c.screenshot)};

    const testing::ProcessOutcome outcome = testing::run_quillmar(request, directory.path());

    EXPECT_EQ(outcome.exit_code, 1);
    // Compared whole, so any further output on standard error fails the test as well.
    EXPECT_EQ(outcome.standard_error,
              "quillmar: the screenshot " + (directory / c.refused) + " would overwrite the picture\n");
    EXPECT_EQ(file_bytes(picture), before);
}

// The refusal can't rest on comparing the given names: the numbered pattern meets the picture only
// once %d becomes 0, and shot.png is another name that leads to the same file.
INSTANTIATE_TEST_SUITE_P(
    Paths, ScreenshotOverPicture,
    ::testing::Values(OverPictureCase{"the_picture_itself", "pic.pcx", "pic.pcx", "pic.pcx", nullptr},
                      OverPictureCase{"numbered_onto_the_picture", "pic0.pcx", "pic%d.pcx", "pic0.pcx", nullptr},
                      OverPictureCase{"a_link_to_the_picture", "pic.pcx", "shot.png", "shot.png", "shot.png"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmar
