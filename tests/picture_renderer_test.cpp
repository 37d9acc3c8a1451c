// The renderer: the layout computed from the header and the planes it draws,
// the same screen as a plain byte-at-a-time drawing for every kind of
// picture, and bounded time for headers that ask for billions of bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "display/draw_layout.h"
#include "display/packed_pixels.h"
#include "display/picture_renderer.h"
#include "driver/program.h"
#include "picture/picture_header.h"
#include "picture/run_decoder.h"
#include "support/memory_files.h"
#include "machine/pc.h"
#include "byte_at_a_time_drawing.h"
#include "opened_picture.h"
#include "pcx_builder.h"

namespace quillmar {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::joined;

struct Extent {
    int Xmin = 0;
    int Ymin = 0;
    int Xmax = 0;
    int Ymax = 0;
    int BytesPerLine = 0;
};

using testing::put_word;

Bytes picture_file(const Extent& extent, const Bytes& data, PixelLayout pixels = PixelLayout::planes) {
    // Sized whole and the data copied in: an insert at the end has GCC 12 warn
    // of a copy out of bounds that cannot happen (its bug 107852).
    Bytes image(header_size + data.size(), 0);
    std::copy(data.begin(), data.end(), image.begin() + header_size);
    const bool packed = pixels == PixelLayout::packed;
    image[0] = 0x0A;
    image[2] = 1;
    image[3] = packed ? 4 : 1;
    image[65] = packed ? 1 : 4;
    put_word(image, 4, extent.Xmin);
    put_word(image, 6, extent.Ymin);
    put_word(image, 8, extent.Xmax);
    put_word(image, 10, extent.Ymax);
    put_word(image, 66, extent.BytesPerLine);
    return image;
}

using testing::OpenedPicture;

using testing::encode_plane_line;

// Byte j of plane p in file row y, or of a packed row's one line: varied, so
// that every misplaced byte and every wrong mask shows, and below C0h, so that
// the data hold each byte as it is, one data byte a decoded byte.
std::uint8_t picture_byte(int y, int plane, int j) {
    const auto varied = static_cast<std::uint8_t>((y + 1000) * 131 + plane * 57 + j * 29 + 0x5D);
    return static_cast<std::uint8_t>(varied % 0xC0);
}

// The four plane-lines of one packed line: pixel k, the high nibble of byte
// k / 2 when k is even, goes to bit 7 - k % 8 of byte k / 8 of every plane.
Bytes planes_of_packed_line(const std::uint8_t* packed, int bytes_per_line) {
    const int plane_bytes = (bytes_per_line + 3) / 4;
    Bytes planes(static_cast<std::size_t>(4 * plane_bytes), 0);
    for (int k = 0; k < 2 * bytes_per_line; ++k) {
        const int colour = k % 2 == 0 ? packed[k / 2] >> 4 : packed[k / 2] & 0x0F;
        for (int plane = 0; plane < 4; ++plane) {
            if ((colour >> plane) & 1) planes[plane * plane_bytes + k / 8] |= static_cast<std::uint8_t>(0x80 >> (k % 8));
        }
    }
    return planes;
}

int colour_on_screen(const EgaCard& card, int x, int y) { return card.pixel_colour(x, y); }

// ---------------------------------------------------------------------------
// The layout and the planes it draws.

struct LayoutCase {
    std::string name;
    Extent extent;
    DrawLayout expected;
    PixelLayout pixels = PixelLayout::planes;
    std::size_t stored = SIZE_MAX;   // data bytes the file holds, when they end before the picture
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, IsComputedFromTheHeader) {
    const LayoutCase& c = GetParam();
    ReadBuffer buffer{};
    const Bytes header = picture_file(c.extent, {}, c.pixels);
    std::copy(header.begin(), header.end(), buffer.begin());

    const DrawLayout layout = compute_draw_layout(PictureHeader(buffer));

    EXPECT_EQ(layout.first_row, c.expected.first_row);
    EXPECT_EQ(layout.row_count, c.expected.row_count);
    EXPECT_EQ(layout.first_column, c.expected.first_column);
    EXPECT_EQ(layout.last_column, c.expected.last_column);
    EXPECT_EQ(layout.left_mask, c.expected.left_mask);
    EXPECT_EQ(layout.right_mask, c.expected.right_mask);
    EXPECT_EQ(layout.middle_count, c.expected.middle_count);
    EXPECT_EQ(layout.pad_count, c.expected.pad_count);
}

// The file holds every file row of the picture, Ymin to Ymax, up to where
// its data end; past that end each decoded byte is 0. A packed row's line
// makes four plane-lines of (BytesPerLine + 3) / 4 bytes. Pixel (x, y) of the
// screen shows bit 7 - (x AND 7) of byte j = (x >> 3) - (Xmin >> 3) of row
// y's plane-lines when j is one of the first min(last - first column + 1,
// bytes of a plane-line) bytes, the left edge byte hides its pixels left of
// Xmin AND 7, and the last byte drawn its pixels right of Xmax AND 7.
TEST_P(Layout, DrawsEachByteUnshiftedAtItsColumnUnderTheEdgeMasks) {
    const LayoutCase& c = GetParam();
    const Extent& e = c.extent;
    const bool packed = c.pixels == PixelLayout::packed;
    const int row_bytes = packed ? e.BytesPerLine : plane_count * e.BytesPerLine;
    const int line_bytes = packed ? (e.BytesPerLine + 3) / 4 : e.BytesPerLine;
    Bytes data;
    std::vector<Bytes> plane_lines;   // of each file row, the four one after the other
    std::size_t decoded_end = 0;      // data bytes up to the end of the last row decoded
    for (int y = e.Ymin; y <= e.Ymax && e.BytesPerLine > 0; ++y) {
        Bytes row(static_cast<std::size_t>(row_bytes), 0);
        for (int i = 0; i < row_bytes && data.size() < c.stored; ++i) {
            row[i] = packed ? picture_byte(y, 0, i) : picture_byte(y, i / e.BytesPerLine, i % e.BytesPerLine);
            data.push_back(row[i]);
        }
        plane_lines.push_back(packed ? planes_of_packed_line(row.data(), e.BytesPerLine) : row);
        if (y <= 349 && e.Xmin <= e.Xmax) decoded_end = data.size();
    }
    auto machine = std::make_unique<OpenedPicture>(picture_file(e, data, c.pixels));

    draw_picture(machine->program.stream, machine->program.file, machine->program.video);

    const int first_column = e.Xmin >> 3;
    const int drawn_bytes = std::min((e.Xmax >> 3) - first_column + 1, line_bytes);
    int wrong = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            const int j = (x >> 3) - first_column;
            const int bit = x & 7;
            int expected = 0;
            const bool shown = y >= e.Ymin && y <= e.Ymax && e.Xmin <= e.Xmax && j >= 0 && j < drawn_bytes &&
                               (j > 0 || bit >= (e.Xmin & 7)) && (j < drawn_bytes - 1 || bit <= (e.Xmax & 7));
            for (int plane = 0; shown && plane < plane_count; ++plane) {
                const std::uint8_t byte = plane_lines[static_cast<std::size_t>(y - e.Ymin)][plane * line_bytes + j];
                expected |= ((byte >> (7 - bit)) & 1) << plane;
            }
            const int actual = colour_on_screen(machine->pc.card, x, y);
            if (actual != expected && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << actual << ", not " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);

    // The rows below the last one drawn are not decoded: the decoder stops at
    // the end of the last drawn row's data, in the window that holds it.
    EXPECT_EQ(machine->program.stream.data_cursor, header_size + decoded_end % data_window_size);
    EXPECT_EQ(machine->files.reads(), 1 + static_cast<int>(decoded_end / data_window_size));
}

DrawLayout expected_layout(int first_row, int row_count, int first_column, int last_column, int left_mask,
                           int right_mask, int middle_count, int pad_count) {
    DrawLayout layout;
    layout.first_row = first_row;
    layout.row_count = row_count;
    layout.first_column = first_column;
    layout.last_column = last_column;
    layout.left_mask = static_cast<std::uint8_t>(left_mask);
    layout.right_mask = static_cast<std::uint8_t>(right_mask);
    layout.middle_count = middle_count;
    layout.pad_count = pad_count;
    return layout;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Layout,
    ::testing::Values(
        LayoutCase{"full_screen", {0, 0, 639, 349, 80}, expected_layout(0, 350, 0, 79, 0xFF, 0xFF, 78, 0)},
        LayoutCase{"640x480", {0, 0, 639, 479, 80}, expected_layout(0, 350, 0, 79, 0xFF, 0xFF, 78, 0)},
        LayoutCase{"800_wide", {0, 0, 799, 9, 100}, expected_layout(0, 10, 0, 99, 0xFF, 0xFF, 98, 0)},
        LayoutCase{"632_wide", {0, 0, 631, 9, 80}, expected_layout(0, 10, 0, 78, 0xFF, 0xFF, 77, 1)},
        LayoutCase{"xmin_3", {3, 0, 639, 9, 80}, expected_layout(0, 10, 0, 79, 0x1F, 0xFF, 78, 0)},
        LayoutCase{"xmax_636", {0, 0, 636, 9, 80}, expected_layout(0, 10, 0, 79, 0xFF, 0xF8, 78, 0)},
        LayoutCase{"xmin_3_xmax_642", {3, 0, 642, 9, 80}, expected_layout(0, 10, 0, 80, 0x1F, 0xE0, 78, 0)},
        LayoutCase{"xmin_minus_8_bpl_81", {-8, 0, 639, 9, 81}, expected_layout(0, 10, -1, 79, 0xFF, 0xFF, 79, 0)},
        LayoutCase{"two_byte_columns", {0, 0, 15, 9, 2}, expected_layout(0, 10, 0, 1, 0xFF, 0xFF, 0, 0)},
        LayoutCase{"placed_off_the_corner", {200, 100, 327, 139, 16},
                   expected_layout(100, 40, 25, 40, 0xFF, 0xFF, 14, 0)},
        LayoutCase{"one_byte_column", {17, 0, 21, 9, 2}, expected_layout(0, 10, 2, 2, 0x7F, 0xFC, -1, 1)},
        LayoutCase{"bpl_1", {0, 0, 639, 9, 1}, expected_layout(0, 10, 0, 79, 0xFF, 0xFF, -1, 0)},
        LayoutCase{"bpl_128", {0, 0, 1023, 9, 128}, expected_layout(0, 10, 0, 127, 0xFF, 0xFF, 126, 0)},
        LayoutCase{"bpl_300_on_640", {0, 0, 639, 5, 300}, expected_layout(0, 6, 0, 79, 0xFF, 0xFF, 78, 220)},
        LayoutCase{"columns_past_minus_127", {-1200, 0, 639, 5, 230},
                   expected_layout(0, 6, -150, 79, 0xFF, 0xFF, 228, 0)},
        LayoutCase{"columns_past_127", {1100, 0, 1400, 3, 40}, expected_layout(0, 4, 137, 175, 0x0F, 0x80, 37, 1)},
        LayoutCase{"negative_ymin", {0, -5, 639, 9, 80}, expected_layout(-5, 15, 0, 79, 0xFF, 0xFF, 78, 0)},
        LayoutCase{"all_rows_above_the_screen", {0, -20, 639, -1, 80},
                   expected_layout(-20, 20, 0, 79, 0xFF, 0xFF, 78, 0)},
        LayoutCase{"ymin_past_the_screen", {0, 350, 639, 360, 80}, expected_layout(350, 0, 0, 79, 0xFF, 0xFF, 0, 0)},
        LayoutCase{"xmin_beyond_xmax", {100, 0, 50, 9, 80}, expected_layout(0, 0, 12, 6, 0x0F, 0xE0, 0, 0)},
        LayoutCase{"bpl_0", {0, 0, 639, 9, 0}, expected_layout(0, 0, 0, 79, 0xFF, 0xFF, 0, 0)},
        LayoutCase{"bpl_negative", {0, 0, 639, 9, -5}, expected_layout(0, 0, 0, 79, 0xFF, 0xFF, 0, 0)},
        // 61,440 bytes fill the first window exactly, so the next read finds
        // the end of the file: 153 rows of 400 bytes, then 240 bytes of row
        // 153, its plane-lines 0 and 1 and bytes 0 to 39 of plane 2, of which
        // bytes 20 to 39 are on the screen.
        LayoutCase{"left_of_the_screen_data_ending_in_a_shown_row", {-160, 0, 639, 349, 100},
                   expected_layout(0, 350, -20, 79, 0xFF, 0xFF, 98, 0), PixelLayout::planes, 61'440},
        // The same packed: row 153's 240 bytes make bytes 0 to 59 of each
        // plane-line, 20 to 59 on the screen.
        LayoutCase{"packed_left_of_the_screen_data_ending_in_a_shown_row", {-160, 0, 639, 349, 400},
                   expected_layout(0, 350, -20, 79, 0xFF, 0xFF, 98, 0), PixelLayout::packed, 61'440},
        // 375 plane bytes a line, the last of them made by one packed byte
        // where four would be: every byte is left of the screen.
        LayoutCase{"packed_wholly_left_of_the_screen", {-3000, 0, -1, 5, 1497},
                   expected_layout(0, 6, -375, -1, 0xFF, 0xFF, 373, 0), PixelLayout::packed}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// Two rows of two bytes per plane-line, 16 bytes in all: a run of seven 0Fh
// covers row 0 up to the first byte of plane 3, a run of nine F0h the rest.
TEST(Runs, CarryAcrossPlaneLinesAndRows) {
    auto machine = std::make_unique<OpenedPicture>(picture_file({0, 0, 15, 1, 2}, {0xC7, 0x0F, 0xC9, 0xF0}));

    draw_picture(machine->program.stream, machine->program.file, machine->program.video);

    const auto& planes = machine->pc.card.planes;
    for (int plane = 0; plane < plane_count; ++plane) {
        const std::uint8_t second = plane == 3 ? 0xF0 : 0x0F;
        EXPECT_EQ(planes[plane][0], 0x0F) << "row 0, plane " << plane;
        EXPECT_EQ(planes[plane][1], second) << "row 0, plane " << plane;
        EXPECT_EQ(planes[plane][80], 0xF0) << "row 1, plane " << plane;
        EXPECT_EQ(planes[plane][81], 0xF0) << "row 1, plane " << plane;
    }
}

// ---------------------------------------------------------------------------
// The same screen as the plain drawing.

using testing::draw_byte_at_a_time;

void expect_same_planes(const EgaCard& drawn, const EgaCard& reference) {
    for (int plane = 0; plane < plane_count; ++plane) {
        const auto& got = drawn.planes[plane];
        const auto& want = reference.planes[plane];
        const auto mismatch = std::mismatch(got.begin(), got.end(), want.begin());
        EXPECT_TRUE(mismatch.first == got.end())
            << "plane " << plane << " differs first at offset " << (mismatch.first - got.begin());
    }
}

using testing::random_data;

Bytes literals(std::uint32_t seed, std::size_t size) {
    Bytes data = random_data(seed, size);
    for (std::uint8_t& byte : data) byte = static_cast<std::uint8_t>(byte % 0xC0);
    return data;
}

struct PictureCase {
    std::string name;
    Extent extent;
    Bytes data;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class SameScreen : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SameScreen, AsTheByteAtATimeDrawing) {
    const PictureCase& c = GetParam();
    auto drawn = std::make_unique<OpenedPicture>(picture_file(c.extent, c.data));
    auto reference = std::make_unique<OpenedPicture>(picture_file(c.extent, c.data));

    draw_picture(drawn->program.stream, drawn->program.file, drawn->program.video);
    draw_byte_at_a_time(reference->program.stream, reference->program.file, reference->program.video);

    expect_same_planes(drawn->pc.card, reference->pc.card);
}

Bytes interleaved_empty_runs(std::uint32_t seed, std::size_t size) {
    Bytes data;
    for (std::uint8_t byte : random_data(seed, size)) {
        data.push_back(0xC0);
        data.push_back(0x77);
        data.push_back(byte);
        if (byte >= 0xC0) data.push_back(static_cast<std::uint8_t>(byte * 3));
    }
    return data;
}

Bytes long_runs(std::size_t count) {
    Bytes data;
    for (std::size_t i = 0; i < count; ++i) {
        data.push_back(static_cast<std::uint8_t>(0xC0 + 40 + i % 24));
        data.push_back(static_cast<std::uint8_t>(i * 37));
    }
    return data;
}

std::vector<PictureCase> same_screen_cases() {
    std::vector<PictureCase> cases = {
        {"data_end_mid_picture", {0, 0, 639, 349, 80}, random_data(1, 3000)},
        {"header_only", {0, 0, 639, 349, 80}, {}},
        {"run_in_progress_at_the_end", {0, 0, 639, 20, 80}, joined({literals(2, 500), {0xFF, 0xAB}})},
        {"run_byte_last_in_the_file", {0, 0, 639, 20, 80}, joined({literals(3, 500), {0xC9}})},
        {"runs_across_plane_lines_and_rows", {0, 0, 100, 30, 13}, long_runs(300)},
        {"empty_runs_everywhere", {8, 2, 500, 40, 62}, interleaved_empty_runs(4, 4000)},
        {"negative_ymin_with_data_ending_on_screen", {0, -3, 639, 349, 80}, random_data(5, 2500)},
        {"rows_above_the_screen_take_a_refill", {0, -200, 639, 20, 80}, literals(6, 221 * 320)},
        {"several_windows", {0, 0, 639, 349, 80}, literals(7, 150'000)},
        {"wide_bytes_per_line", {0, 0, 639, 3, 1000}, random_data(8, 10'000)},
        {"off_the_screen_on_both_sides", {-100, 0, 900, 5, 126}, random_data(9, 4000)},
        {"odd_bytes_per_line_off_the_corner", {96, 50, 391, 120, 37}, random_data(10, 12'000)},
        {"xmin_not_a_multiple_of_8", {13, 0, 205, 30, 25}, random_data(11, 4000)},
        {"one_byte_column", {17, 0, 21, 20, 2}, random_data(12, 300)},
        {"bpl_1", {0, 0, 639, 10, 1}, random_data(13, 100)},
        {"xmin_beyond_xmax", {100, 0, 50, 9, 80}, random_data(14, 3000)},
        {"bpl_negative", {0, 0, 639, 9, -5}, random_data(15, 3000)},
    };
    std::mt19937 random(2024);
    for (int i = 0; i < 8; ++i) {
        Extent e;
        e.Xmin = static_cast<int>(random() % 760) - 64;
        e.Xmax = e.Xmin + static_cast<int>(random() % 810) - 8;
        e.Ymin = static_cast<int>(random() % 360) - 20;
        e.Ymax = e.Ymin + static_cast<int>(random() % 62) - 2;
        e.BytesPerLine = static_cast<int>(random() % 203) - 2;
        cases.push_back({"random_" + std::to_string(i), e, random_data(100 + i, random() % 20'000)});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Pictures, SameScreen, ::testing::ValuesIn(same_screen_cases()),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Headers that ask for billions of bytes.

struct HostileCase {
    std::string name;
    Extent extent;
    Bytes data;
    int coloured_rows;     // rows 0 .. coloured_rows - 1 show `colour` on every pixel, the rest 0
    int colour;
    bool with_reference;   // the byte-at-a-time drawing is quick enough to compare with
    PixelLayout pixels = PixelLayout::planes;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// Headers that ask for billions of bytes the data do not hold. A drawing
// that went on through them byte by byte would run for minutes, past the
// test's time limit; how fast the drawing is, the benchmarks measure.
class HostileHeaders : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileHeaders, DrawingShowsWhatTheFullDrawingWould) {
    const HostileCase& c = GetParam();
    auto drawn = std::make_unique<OpenedPicture>(picture_file(c.extent, c.data, c.pixels));

    draw_picture(drawn->program.stream, drawn->program.file, drawn->program.video);

    int wrong = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            const int expected = y < c.coloured_rows ? c.colour : 0;
            if (colour_on_screen(drawn->pc.card, x, y) != expected && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is not " << expected;
            }
        }
    }
    if (c.with_reference) {
        auto reference = std::make_unique<OpenedPicture>(picture_file(c.extent, c.data));
        draw_byte_at_a_time(reference->program.stream, reference->program.file, reference->program.video);
        expect_same_planes(drawn->pc.card, reference->pc.card);
    }
}

// 70,000 bytes of FFh are 35,000 runs of 63 bytes FFh: 2,205,000 decoded
// bytes of colour 15 in every plane.
const Bytes all_ffh(70'000, 0xFF);

Bytes empty_runs(std::size_t count) {
    Bytes data;
    for (std::size_t i = 0; i < count; ++i) {
        data.push_back(0xC0);
        data.push_back(0xFF);
    }
    return data;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HostileHeaders,
    ::testing::Values(
        // Rows -32,768 to -1 take 32,768 x 4 x 32,767 bytes, far more than the data hold.
        HostileCase{"ymin_minus_32768_bpl_32767", {0, -32768, 639, 349, 32767}, all_ffh, 0, 0, false},
        HostileCase{"ymin_minus_32768", {0, -32768, 639, 349, 80}, all_ffh, 0, 0, true},
        // Each plane-line takes 32,767 bytes; the first 80 are drawn. Plane-lines
        // 0 to 67 lie within the 2,205,000 bytes: rows 0 to 16.
        HostileCase{"bpl_32767", {0, 0, 639, 349, 32767}, all_ffh, 17, 15, true},
        // Bytes 4,096 to 4,175 of each plane-line are columns 0 to 79; plane-line
        // 67 ends its drawn part at byte 2,199,565.
        HostileCase{"xmin_minus_32768", {-32768, 0, 639, 349, 32767}, all_ffh, 17, 15, true},
        HostileCase{"xmin_30000", {30000, 0, 32767, 349, 32767}, all_ffh, 0, 0, false},
        HostileCase{"all_ffh_full_screen", {0, 0, 639, 349, 80}, all_ffh, 350, 15, true},
        HostileCase{"c0_runs_5000", {0, 0, 639, 349, 80}, empty_runs(5000), 0, 0, true},
        HostileCase{"packed_ymin_minus_32768_bpl_32767", {0, -32768, 639, 349, 32767}, all_ffh, 0, 0, false,
                    PixelLayout::packed},
        // Packed rows take 32,767 bytes each, of which the first 320 are shown:
        // rows 0 to 67 lie within the 2,205,000 bytes.
        HostileCase{"packed_bpl_32767", {0, 0, 639, 349, 32767}, all_ffh, 68, 15, false, PixelLayout::packed},
        // Plane bytes 4,096 to 4,175 are packed bytes 16,384 to 16,703 of each row.
        HostileCase{"packed_xmin_minus_32768", {-32768, 0, 639, 349, 32767}, all_ffh, 67, 15, false,
                    PixelLayout::packed}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Packed pictures: one plane of four bits, shown as the same picture stored
// in four planes.

struct UnpackCase {
    std::string name;
    Bytes packed;
    std::array<std::uint8_t, 4> planes;   // byte 0 of planes 0 to 3
};

void PrintTo(const UnpackCase& c, std::ostream* out) { *out << c.name; }

class PackedToPlanes : public ::testing::TestWithParam<UnpackCase> {};

TEST_P(PackedToPlanes, GivesBitPOfEightPixelsToPlaneP) {
    const UnpackCase& c = GetParam();
    std::array<std::uint8_t, 4 * 3> planes{};
    planes.fill(0xEE);
    packed_to_planes(c.packed.data(), c.packed.size(), planes.data(), 3);
    for (std::size_t plane = 0; plane < 4; ++plane) {
        EXPECT_EQ(planes[3 * plane], c.planes[plane]) << "plane " << plane;
        EXPECT_EQ(planes[3 * plane + 1], 0xEE) << "plane " << plane << " has one byte";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, PackedToPlanes,
    ::testing::Values(
        // Pixels of colours 0 to 7, then 8 to 15, left to right.
        UnpackCase{"colours_0_to_7", {0x01, 0x23, 0x45, 0x67}, {0x55, 0x33, 0x0F, 0x00}},
        UnpackCase{"colours_8_to_15", {0x89, 0xAB, 0xCD, 0xEF}, {0x55, 0x33, 0x0F, 0xFF}},
        UnpackCase{"high_nibble_is_the_left_pixel", {0xF0, 0x00, 0x00, 0x00}, {0x80, 0x80, 0x80, 0x80}},
        UnpackCase{"one_byte_left", {0x9F}, {0xC0, 0x40, 0x40, 0xC0}},
        UnpackCase{"three_bytes_left", {0x11, 0x22, 0x44}, {0xC0, 0x30, 0x0C, 0x00}}),
    [](const ::testing::TestParamInfo<UnpackCase>& info) { return info.param.name; });

// Runs of up to 63 over a whole stream of decoded bytes, so that they cross
// plane-lines and rows as the encoders that do so write them.
Bytes encode_stream(const Bytes& decoded) {
    Bytes out;
    encode_plane_line(decoded, out);
    return out;
}

// Stretches of equal bytes of random length and value, up to 90 long.
Bytes stretches(std::uint32_t seed, std::size_t size) {
    std::mt19937 random(seed);
    Bytes data;
    while (data.size() < size) {
        const std::size_t length = 1 + random() % 90;
        data.insert(data.end(), std::min(length, size - data.size()), static_cast<std::uint8_t>(random()));
    }
    return data;
}

struct PackedCase {
    std::string name;
    Extent extent;             // BytesPerLine of the packed file
    bool with_runs = false;    // long stretches of equal bytes rather than noise
    std::size_t stored = SIZE_MAX;   // decoded bytes the file holds before its data end
};

void PrintTo(const PackedCase& c, std::ostream* out) { *out << c.name; }

class PackedPicture : public ::testing::TestWithParam<PackedCase> {};

TEST_P(PackedPicture, ShowsAsItsFourPlaneTwin) {
    const PackedCase& c = GetParam();
    const Extent& e = c.extent;
    const int rows = e.Ymax - e.Ymin + 1;
    const std::size_t size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(e.BytesPerLine);
    Bytes packed = c.with_runs ? stretches(31, size) : random_data(32, size);
    if (c.stored < size) std::fill(packed.begin() + static_cast<std::ptrdiff_t>(c.stored), packed.end(), 0);
    const Bytes stored(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(std::min(c.stored, size)));

    Bytes twin_rows;
    for (int row = 0; row < rows; ++row) {
        const Bytes planes = planes_of_packed_line(packed.data() + row * e.BytesPerLine, e.BytesPerLine);
        twin_rows.insert(twin_rows.end(), planes.begin(), planes.end());
    }
    Extent twin_extent = e;
    twin_extent.BytesPerLine = (e.BytesPerLine + 3) / 4;

    auto drawn = std::make_unique<OpenedPicture>(picture_file(e, encode_stream(stored), PixelLayout::packed));
    auto twin = std::make_unique<OpenedPicture>(picture_file(twin_extent, encode_stream(twin_rows)));
    draw_picture(drawn->program.stream, drawn->program.file, drawn->program.video);
    draw_byte_at_a_time(twin->program.stream, twin->program.file, twin->program.video);

    expect_same_planes(drawn->pc.card, twin->pc.card);
    EXPECT_EQ(compute_draw_layout(PictureHeader(drawn->program.stream.read_buffer)).row_bytes, e.BytesPerLine);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PackedPicture,
    ::testing::Values(
        PackedCase{"full_screen", {0, 0, 639, 349, 320}},
        PackedCase{"full_screen_with_runs", {0, 0, 639, 349, 320}, true},
        PackedCase{"width_not_a_multiple_of_8", {0, 0, 14, 14, 8}},
        PackedCase{"odd_bytes_per_line", {0, 0, 100, 20, 51}},
        PackedCase{"xmin_not_a_multiple_of_8", {13, 5, 205, 30, 97}},
        PackedCase{"xmin_3_xmax_642", {3, 0, 642, 9, 320}},
        PackedCase{"one_byte_column", {3, 0, 6, 10, 2}},
        PackedCase{"bpl_1", {0, 0, 1, 5, 1}},
        PackedCase{"runs_across_lines_and_planes", {0, 0, 63, 20, 32}, true},
        PackedCase{"data_ending_early", {0, 0, 639, 349, 320}, false, 20'000},
        PackedCase{"data_ending_mid_line", {40, 7, 463, 99, 213}, true, 5'555},
        PackedCase{"wider_and_taller_than_the_screen", {0, 0, 1199, 499, 600}},
        PackedCase{"off_the_screen_on_both_sides", {-100, -10, 900, 360, 501}, true},
        PackedCase{"1024_wide_with_runs", {0, 0, 1023, 20, 512}, true},
        PackedCase{"1026_wide_with_runs", {0, 0, 1025, 20, 513}, true},
        PackedCase{"long_lines_off_both_sides", {-300, -5, 1500, 30, 901}},
        PackedCase{"long_lines_data_ending_early", {-30, 0, 1500, 40, 766}, true, 12'345},
        PackedCase{"right_of_the_screen", {700, 0, 900, 10, 101}}),
    [](const ::testing::TestParamInfo<PackedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillmar
