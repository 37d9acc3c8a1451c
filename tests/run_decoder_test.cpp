// The run decoder against hand-made data: runs, empty runs, the refill of the
// window as its last byte is taken, files of several windows, and data that
// end early.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "driver/program.h"
#include "picture/run_decoder.h"
#include "support/memory_files.h"
#include "machine/pc.h"
#include "opened_picture.h"
#include "pcx_builder.h"

namespace quillmar {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::joined;

using testing::OpenedPicture;

// `count` decoded bytes taken one at a time.
Bytes take(OpenedPicture& machine, std::size_t count) {
    Bytes taken;
    for (std::size_t i = 0; i < count; ++i) taken.push_back(take_decoded_byte(machine.program.stream, machine.program.file));
    return taken;
}

Bytes file_with_data(const Bytes& data) {
    Bytes image(header_size, 0);
    image.insert(image.end(), data.begin(), data.end());
    return image;
}

Bytes repeated(std::uint8_t byte, std::size_t count) { return Bytes(count, byte); }

// A way of taking decoded bytes: one at a time as the renderer's rule says,
// or many at a time by one of the decoder's kernels.
struct TakingPath {
    std::string name;
    TakeDecodedBytes take = nullptr;   // none: one byte at a time
    bool available = true;
};

void PrintTo(const TakingPath& path, std::ostream* out) { *out << path.name; }

std::vector<TakingPath> every_path() {
    std::vector<TakingPath> paths = {{"byte_at_a_time"}};
    for (const DecodeKernel& kernel : decode_kernels()) paths.push_back({kernel.name, kernel.run, kernel.available()});
    return paths;
}

Bytes take_by(const TakingPath& path, Program& program, std::size_t count) {
    if (path.take == nullptr) {
        Bytes taken;
        for (std::size_t i = 0; i < count; ++i) taken.push_back(take_decoded_byte(program.stream, program.file));
        return taken;
    }
    Bytes taken(count + decode_slack);
    taken.resize(path.take(program.stream, program.file, taken.data(), count));
    taken.resize(count, 0);   // a kernel stops early only where zeros alone are left
    return taken;
}

void skip_unless_available(const TakingPath& path) {
    if (!path.available) GTEST_SKIP() << "this processor lacks what the " << path.name << " kernel uses";
}

struct StreamCase {
    std::string name;
    Bytes data;       // after the header
    Bytes decoded;    // the first bytes the decoder yields
    bool ends_the_data = false;   // the case is about what follows the data's last byte
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

// Literals of every value below C0h, which decode to themselves.
Bytes literals(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>((i * 77 + 5) % 0xC0);
    return bytes;
}

// Where the case's bytes lie: alone; after a block of literals, so that the
// kernels meet them inside a block and at another alignment; and, unless the
// case is about the end of the data, followed by literals so that they are
// taken in whole blocks.
enum class Padding { none, before, around };

std::string padding_name(Padding padding) {
    switch (padding) {
    case Padding::none: return "alone";
    case Padding::before: return "after_a_block";
    case Padding::around: return "inside_blocks";
    }
    return "";
}

void PrintTo(Padding padding, std::ostream* out) { *out << padding_name(padding); }

class DecodedStream : public ::testing::TestWithParam<std::tuple<StreamCase, TakingPath, Padding>> {};

TEST_P(DecodedStream, YieldsTheBytesTheRunsEncode) {
    const auto& [c, path, padding] = GetParam();
    skip_unless_available(path);
    const Bytes before = padding == Padding::none ? Bytes{} : literals(67);
    const Bytes after = padding == Padding::around ? literals(130) : Bytes{};
    auto machine = std::make_unique<OpenedPicture>(file_with_data(joined({before, c.data, after})));
    const Bytes expected = joined({before, c.decoded, after});
    EXPECT_EQ(take_by(path, machine->program, expected.size()), expected);
}

const std::vector<StreamCase> hand_made_streams = {
    {"run_of_one", {0xC1, 0x07}, {0x07}},
    {"run_of_five_zeros", {0xC5, 0x00}, repeated(0x00, 5)},
    {"byte_below_c0_is_itself", {0x3F}, {0x3F}},
    {"longest_run", {0xFF, 0x12}, repeated(0x12, 63)},
    {"run_of_a_run_byte", {0xC2, 0xC0, 0xBF}, {0xC0, 0xC0, 0xBF}},
    // A value of C1h is not the first byte of a run of one.
    {"run_of_c1", {0x01, 0x02, 0xC5, 0xC1, 0x03, 0x04, 0x05, 0x06},
     joined({{0x01, 0x02}, repeated(0xC1, 5), {0x03, 0x04, 0x05, 0x06}})},
    {"runs_of_one_of_c1", {0xC1, 0xC1, 0xC1, 0xC1, 0xC3, 0xC1, 0x10}, {0xC1, 0xC1, 0xC1, 0xC1, 0xC1, 0x10}},
    {"mixed", {0x01, 0xC3, 0x02, 0xBF, 0xC1, 0xFF}, {0x01, 0x02, 0x02, 0x02, 0xBF, 0xFF}},
    {"c0_is_an_empty_run", {0xC0, 0x55, 0x21}, {0x21}},
    {"empty_runs_in_a_row", {0xC0, 0xAA, 0xC0, 0xBB, 0xC2, 0x33, 0x44}, {0x33, 0x33, 0x44}},
    {"zeros_after_the_data", {0xC2, 0x7E}, {0x7E, 0x7E, 0x00, 0x00, 0x00}, true},
    {"run_byte_is_the_last_byte", {0x09, 0xC4}, joined({{0x09}, repeated(0x00, 6)}), true},
    {"run_in_progress_at_the_end", {0xFF, 0x99}, joined({repeated(0x99, 63), repeated(0x00, 2)}), true},
    {"no_data_at_all", {}, repeated(0x00, 3), true},
};

std::vector<std::tuple<StreamCase, TakingPath, Padding>> hand_made_cases() {
    std::vector<std::tuple<StreamCase, TakingPath, Padding>> cases;
    for (const StreamCase& stream : hand_made_streams) {
        for (const TakingPath& path : every_path()) {
            for (const Padding padding : {Padding::none, Padding::before, Padding::around}) {
                if (padding != Padding::around || !stream.ends_the_data) cases.emplace_back(stream, path, padding);
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    HandMade, DecodedStream, ::testing::ValuesIn(hand_made_cases()),
    [](const auto& info) {
        return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name + "_" +
               padding_name(std::get<2>(info.param));
    });

// Data bytes 0 .. 61,438 are literals 01h; the run byte C3h is the last byte
// of the window and its value 5Ah the first of the next block.
TEST(RunDecoderRefill, RunByteAsTheLastByteOfTheWindowTakesItsValueFromTheNextBlock) {
    Bytes data = repeated(0x01, data_window_size - 1);
    data.push_back(0xC3);
    data.push_back(0x5A);
    data.push_back(0x02);
    auto machine = std::make_unique<OpenedPicture>(file_with_data(data));

    EXPECT_EQ(take(*machine, data_window_size - 1), repeated(0x01, data_window_size - 1));
    EXPECT_EQ(machine->files.reads(), 1);
    EXPECT_EQ(take_decoded_byte(machine->program.stream, machine->program.file), 0x5A);
    EXPECT_EQ(machine->files.reads(), 2);
    EXPECT_EQ(machine->program.stream.data_cursor, header_size + 1);
    EXPECT_EQ(take(*machine, 3), (Bytes{0x5A, 0x5A, 0x02}));
}

TEST(RunDecoderRefill, ExactlyOneWindowOfDataEndsWithAnEmptyReadAsItsLastByteIsTaken) {
    auto machine = std::make_unique<OpenedPicture>(file_with_data(repeated(0x11, data_window_size)));

    EXPECT_EQ(take(*machine, data_window_size - 1), repeated(0x11, data_window_size - 1));
    EXPECT_EQ(machine->files.reads(), 1);
    EXPECT_FALSE(machine->program.stream.eof_flag);
    EXPECT_EQ(take_decoded_byte(machine->program.stream, machine->program.file), 0x11);
    EXPECT_EQ(machine->files.reads(), 2);
    EXPECT_TRUE(machine->program.stream.eof_flag);

    EXPECT_EQ(take(*machine, 100), repeated(0x00, 100));
    EXPECT_EQ(machine->files.reads(), 2);
}

// A picture's worth of literals over three and a half windows, each byte
// telling where it came from.
Bytes several_windows_of_literals() {
    Bytes data(3 * data_window_size + data_window_size / 2);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>((i * 7 + i / 1000) % 0xC0);
    return data;
}

TEST(RunDecoderRefill, EveryWindowOfDataIsReadAfterTheLastOneIsTaken) {
    const Bytes data = several_windows_of_literals();
    auto machine = std::make_unique<OpenedPicture>(file_with_data(data));

    for (int window = 0; window < 3; ++window) {
        const auto start = data.begin() + static_cast<std::ptrdiff_t>(window * data_window_size);
        EXPECT_EQ(take(*machine, data_window_size), Bytes(start, start + data_window_size)) << "window " << window;
        EXPECT_EQ(machine->files.reads(), window + 2);
        EXPECT_EQ(machine->program.stream.data_cursor, header_size);
    }
    const std::size_t tail = data_window_size / 2;
    EXPECT_EQ(take(*machine, tail), Bytes(data.end() - static_cast<std::ptrdiff_t>(tail), data.end()));
    EXPECT_EQ(take(*machine, tail + 10), repeated(0x00, tail + 10));
    EXPECT_EQ(machine->files.reads(), 5);
    EXPECT_TRUE(machine->program.stream.eof_flag);
}

// The second block is three bytes long; the rest of the window still holds
// the first block's literals, which must not come back.
TEST(RunDecoderDataEnd, ShortLastBlockIsNotFollowedByTheWindowsOldContents) {
    const Bytes data = joined({repeated(0x21, data_window_size), {0xC2, 0x66, 0x05}});
    auto machine = std::make_unique<OpenedPicture>(file_with_data(data));

    EXPECT_EQ(take(*machine, data_window_size), repeated(0x21, data_window_size));
    EXPECT_EQ(take(*machine, 3), (Bytes{0x66, 0x66, 0x05}));
    EXPECT_EQ(take(*machine, data_window_size), repeated(0x00, data_window_size));
    EXPECT_EQ(machine->files.reads(), 3);
    EXPECT_EQ(take(*machine, data_window_size), repeated(0x00, data_window_size));
    EXPECT_EQ(machine->files.reads(), 3);
}

TEST(RunDecoderDataEnd, FailedRefillEndsTheDataAsTheEndOfTheFileDoes) {
    const Bytes data = joined({repeated(0x21, data_window_size), repeated(0x22, 10)});
    auto machine = std::make_unique<OpenedPicture>(file_with_data(data), FailingCall::later_read);

    EXPECT_EQ(take(*machine, data_window_size), repeated(0x21, data_window_size));
    EXPECT_TRUE(machine->program.stream.eof_flag);
    EXPECT_EQ(take(*machine, 2 * data_window_size), repeated(0x00, 2 * data_window_size));
    EXPECT_EQ(machine->files.reads(), 2);
}

// Dropping bytes a run at a time must leave the decoder where taking them one
// by one does: the same bytes after, the same reads of the file.
struct SkipCase {
    std::string name;
    Bytes data;
    std::uint64_t skipped;
};

void PrintTo(const SkipCase& c, std::ostream* out) { *out << c.name; }

class Skipping : public ::testing::TestWithParam<SkipCase> {};

TEST_P(Skipping, LeavesTheStreamWhereTakingByteByByteDoes) {
    const SkipCase& c = GetParam();
    auto by_byte = std::make_unique<OpenedPicture>(file_with_data(c.data));
    auto by_run = std::make_unique<OpenedPicture>(file_with_data(c.data));

    for (std::uint64_t i = 0; i < c.skipped; ++i) (void)take_decoded_byte(by_byte->program.stream, by_byte->program.file);
    skip_decoded_bytes(by_run->program.stream, by_run->program.file, c.skipped);

    EXPECT_EQ(by_run->files.reads(), by_byte->files.reads());
    EXPECT_EQ(take(*by_run, 200), take(*by_byte, 200));
    EXPECT_EQ(by_run->files.reads(), by_byte->files.reads());
}

// About 66,000 bytes of runs of every count, 957,116 decoded bytes; the
// refill comes after 884,815 of them.
Bytes runs_over_two_windows() {
    Bytes data;
    for (std::size_t i = 0; data.size() < data_window_size + 5000; ++i) {
        data.push_back(static_cast<std::uint8_t>(0xC0 + i % 64));   // counts 0 to 63, C0h included
        data.push_back(static_cast<std::uint8_t>(i));
        if (i % 5 == 0) data.push_back(static_cast<std::uint8_t>(i % 0xC0));
    }
    return data;
}

// A full window of literals, then a block of three bytes: the refill falls
// after the 61,440th byte and the last read is short.
Bytes short_tail_after_a_full_window() { return joined({repeated(0x31, data_window_size), {0xFE, 0x44, 0x07}}); }

INSTANTIATE_TEST_SUITE_P(
    SplitPoints, Skipping,
    ::testing::Values(
        SkipCase{"nothing", runs_over_two_windows(), 0},
        SkipCase{"into_a_run", runs_over_two_windows(), 1000},
        SkipCase{"across_the_refill", runs_over_two_windows(), 900'000},
        SkipCase{"past_the_end_of_the_runs", runs_over_two_windows(), 1'000'000},
        SkipCase{"to_the_last_byte_of_the_window", short_tail_after_a_full_window(), data_window_size - 1},
        SkipCase{"to_the_end_of_the_window", short_tail_after_a_full_window(), data_window_size},
        SkipCase{"into_the_short_tail", short_tail_after_a_full_window(), data_window_size + 20},
        SkipCase{"past_the_data_into_the_zeros", short_tail_after_a_full_window(), data_window_size + 1000},
        SkipCase{"past_the_window_after_the_tail", short_tail_after_a_full_window(), 2 * data_window_size + 7},
        SkipCase{"run_byte_last_in_the_file", {0x10, 0xC8}, 3},
        SkipCase{"more_than_there_is", {0xC5, 0x01}, 70'000}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Many bytes at a time.

// Reads the bytes in turn as the format reads them: a high byte (C0h or
// above) begins a run and the byte after it is the run's value, whatever it is.
std::uint64_t values_read_in_turn(std::uint64_t high) {
    std::uint64_t values = 0;
    for (int i = 0; i < 64; ++i) {
        if (((high >> i) & 1) != 0 && i + 1 < 64) {
            values |= std::uint64_t{1} << (i + 1);
            ++i;
        }
    }
    return values;
}

TEST(RunValues, AreTheBytesAfterTheFirstByteOfEachRun) {
    for (std::uint64_t high = 0; high < (1u << 16); ++high) {
        ASSERT_EQ(run_values(high), values_read_in_turn(high)) << std::hex << high;
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 100'000; ++i) {
        // Sparse, dense and even mixtures of high bytes.
        const std::uint64_t high = i % 3 == 0 ? random() & random() : i % 3 == 1 ? random() | random() : random();
        ASSERT_EQ(run_values(high), values_read_in_turn(high)) << std::hex << high;
    }
    EXPECT_EQ(run_values(~std::uint64_t{0}), 0xAAAAAAAAAAAAAAAAu);
}

struct ManyBytesCase {
    std::string name;
    Bytes data;
    std::size_t taken;   // in all, more than the data hold in most cases
};

void PrintTo(const ManyBytesCase& c, std::ostream* out) { *out << c.name; }

class ManyBytes : public ::testing::TestWithParam<std::tuple<ManyBytesCase, TakingPath, std::size_t>> {};

// The bytes, the decoder's state and the reads of the file after each chunk
// are those of taking the chunk's bytes one by one; a chunk comes back short
// only when all that is left is zeros.
TEST_P(ManyBytes, TakeWhatTakingByteByByteDoes) {
    const auto& [c, path, chunk_size] = GetParam();
    skip_unless_available(path);
    auto by_byte = std::make_unique<OpenedPicture>(file_with_data(c.data));
    auto at_once = std::make_unique<OpenedPicture>(file_with_data(c.data));
    for (std::size_t done = 0; done < c.taken;) {
        const std::size_t chunk = std::min(chunk_size, c.taken - done);
        Bytes taken(chunk + decode_slack);
        taken.resize(path.take(at_once->program.stream, at_once->program.file, taken.data(), chunk));
        const Bytes expected = take(*by_byte, chunk);
        if (taken.size() < chunk) {
            ASSERT_TRUE(only_zeros_remain(at_once->program.stream)) << "at byte " << done;
            ASSERT_EQ(Bytes(expected.begin() + static_cast<std::ptrdiff_t>(taken.size()), expected.end()),
                      Bytes(chunk - taken.size(), 0))
                << "at byte " << done;
            return;
        }
        ASSERT_EQ(taken, expected) << "at byte " << done;
        const PictureStream& got = at_once->program.stream;
        const PictureStream& want = by_byte->program.stream;
        ASSERT_EQ(got.data_cursor, want.data_cursor) << "at byte " << done;
        ASSERT_EQ(got.run_decoder.run_count, want.run_decoder.run_count) << "at byte " << done;
        if (want.run_decoder.run_count > 0) {
            ASSERT_EQ(got.run_decoder.run_byte, want.run_decoder.run_byte) << "at byte " << done;
        }
        ASSERT_EQ(got.eof_flag, want.eof_flag) << "at byte " << done;
        ASSERT_EQ(at_once->files.reads(), by_byte->files.reads()) << "at byte " << done;
        done += chunk;
    }
}

using testing::random_data;

// Bytes as a picture without runs is encoded: a byte of C0h or above as a
// run of one, every tenth pair of bytes or so the same.
Bytes noise_as_runs_of_one(std::uint32_t seed, std::size_t size) {
    Bytes data;
    for (std::uint8_t byte : random_data(seed, size)) {
        if (byte % 10 == 0) {
            data.push_back(0xC2);
        } else if (byte >= 0xC0) {
            data.push_back(0xC1);
        }
        data.push_back(byte);
    }
    return data;
}

// Runs of one to a few bytes between single bytes, as a picture with detail has.
Bytes short_runs(std::uint32_t seed, std::size_t size) {
    Bytes data;
    std::mt19937 random(seed);
    while (data.size() < size) {
        if (random() % 3 == 0) {
            data.push_back(static_cast<std::uint8_t>(random() % 0xC0));
        } else {
            data.push_back(static_cast<std::uint8_t>(0xC0 + random() % (random() % 4 == 0 ? 64 : 9)));
            data.push_back(static_cast<std::uint8_t>(random()));
        }
    }
    return data;
}

const std::vector<ManyBytesCase> many_bytes_cases = {
    {"random", random_data(1, 20'000), 200'000},
    {"noise_over_three_windows", noise_as_runs_of_one(2, 150'000), 160'000},
    {"short_runs_over_two_windows", short_runs(3, 70'000), 300'000},
    {"runs_of_every_count", runs_over_two_windows(), 1'000'000},
    {"short_tail_after_a_full_window", short_tail_after_a_full_window(), 2 * data_window_size + 100},
    {"run_byte_last_in_the_window", joined({repeated(0x01, data_window_size - 1), {0xC3, 0x5A, 0x02}}),
     data_window_size + 10},
    {"exactly_one_window", repeated(0x11, data_window_size), data_window_size + 70},
    {"run_byte_last_in_the_file", {0x10, 0xC8}, 100},
    {"empty_runs_only", joined({repeated(0xC0, 1000), {0x42}}), 10},
    {"no_data", {}, 100},
};

std::vector<TakingPath> kernels() {
    std::vector<TakingPath> paths = every_path();
    paths.erase(paths.begin());
    return paths;
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, ManyBytes,
    ::testing::Combine(::testing::ValuesIn(many_bytes_cases), ::testing::ValuesIn(kernels()),
                       ::testing::Values(std::size_t{1}, std::size_t{7}, std::size_t{80}, std::size_t{320},
                                         std::size_t{5000})),
    [](const auto& info) {
        return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name + "_" +
               std::to_string(std::get<2>(info.param));
    });

TEST(RunDecoderSkipping, BillionsOfBytesCostNothing) {
    auto machine = std::make_unique<OpenedPicture>(file_with_data({0xFF, 0x01, 0x02}));
    skip_decoded_bytes(machine->program.stream, machine->program.file, std::uint64_t{4'294'967'296} * 4);
    EXPECT_TRUE(only_zeros_remain(machine->program.stream));
    EXPECT_EQ(take(*machine, 3), repeated(0x00, 3));
}

}  // namespace
}  // namespace quillmar
