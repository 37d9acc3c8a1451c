// The run-length decoding of the picture data: raw bytes taken from the data
// window of ReadBuffer, refilled from the file as it empties, and the runs
// they encode, whose state carries across plane-lines and rows.
//
// Past the last byte of the file's data the data read as zero bytes: the
// bytes each read delivered are counted in `data_end`, so neither stale window
// contents nor anything beyond ReadBuffer is ever decoded. A refill read that
// fails ends the data as the end of the file does, and is kept in
// `read_fault`: the picture is not what the file holds, and the driver ends
// the run with it once drawing is done.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <span>

#include "picture/picture_file.h"
#include "picture/picture_stream.h"
#include "machine/processor_features.h"

namespace quillmar {

// Sets `data_cursor` to the start of the window and reads the next 61,440
// bytes of the file into it, going on where the last read stopped; a read that
// delivers nothing, or fails, sets `eof_flag`; a failure is kept in `read_fault`.
void refill_window(PictureStream& stream, PictureFile& file);

// The zero bytes the window still yields after what a short read delivered:
// up to its end, where the next refill comes, a short read's window reads as
// zeros. None once `eof_flag` is set: then every byte is 0 and nothing moves.
inline std::size_t zeros_before_refill(const PictureStream& stream) {
    if (stream.data_cursor < stream.data_end || stream.eof_flag) return 0;
    return read_buffer_size - stream.data_cursor;
}

// Moves the cursor over `count` bytes of the window, refilling it as soon as
// its last byte is passed, not when the next one is asked for.
inline void pass_data_bytes(PictureStream& stream, PictureFile& file, std::size_t count) {
    stream.data_cursor += count;
    if (stream.data_cursor == read_buffer_size) refill_window(stream, file);
}

// The next raw byte of the data.
inline std::uint8_t take_byte(PictureStream& stream, PictureFile& file) {
    if (stream.data_cursor < stream.data_end) {
        const std::uint8_t byte = stream.read_buffer[stream.data_cursor];
        pass_data_bytes(stream, file, 1);
        return byte;
    }
    pass_data_bytes(stream, file, std::min<std::size_t>(1, zeros_before_refill(stream)));
    return 0;
}

// Reads one run: a byte below C0h is a run of one of itself; C1h to FFh give
// the count in their low six bits and take the value from the next byte.
inline void next_run(PictureStream& stream, PictureFile& file) {
    RunDecoder& decoder = stream.run_decoder;
    const std::uint8_t byte = take_byte(stream, file);
    if (byte < 0xC0) {
        decoder.run_byte = byte;
        decoder.run_count = 1;
    } else {
        decoder.run_count = byte & 0x3F;
        decoder.run_byte = take_byte(stream, file);
    }
}

// One decoded byte. A run byte of C0h is an empty run: it and its value byte
// are taken, nothing is yielded and the next run is read (as other PCX
// readers do, rather than repeating the value 65,536 times).
inline std::uint8_t take_decoded_byte(PictureStream& stream, PictureFile& file) {
    RunDecoder& decoder = stream.run_decoder;
    while (decoder.run_count == 0) next_run(stream, file);
    --decoder.run_count;
    return decoder.run_byte;
}

// Bit i set: byte i of a stretch of data that begins with a run's first byte
// is that run's value, given `high` with bit i set where byte i is C0h or
// above. High bytes alternate as first byte and value from where a stretch
// of them begins; a value is taken as it is, even when it is C0h or above.
constexpr std::uint64_t run_values(std::uint64_t high) {
    constexpr std::uint64_t even_bits = 0x5555555555555555u;
    const std::uint64_t after_high = high << 1;
    // Adding the first bit of each stretch that starts on an odd bit carries
    // through the stretch and lands just past it: the bits so carried over
    // mark the stretches whose alternation starts on an even bit.
    const std::uint64_t odd_stretch_starts = high & ~even_bits & ~after_high;
    const std::uint64_t even_stretches = (odd_stretch_starts + high) << 1;
    return (even_bits ^ even_stretches) & after_high;
}

// Room that take_decoded_bytes needs in its buffer past the bytes asked for:
// a run is written whole, in one store of fixed size, however few of its
// bytes are wanted.
inline constexpr std::size_t decode_slack = 64;

// Takes `count` decoded bytes into `out`, which has room for `count` +
// `decode_slack`, as `count` calls of take_decoded_byte would; but when only
// zero bytes remain it stops and gives how many it took. It runs the fastest
// of decode_kernels() that the processor has.
std::size_t take_decoded_bytes(PictureStream& stream, PictureFile& file, std::uint8_t* out, std::size_t count);

using TakeDecodedBytes = std::size_t (*)(PictureStream& stream, PictureFile& file, std::uint8_t* out,
                                         std::size_t count);

// Ways of taking decoded bytes many at a time.
using DecodeKernel = Kernel<TakeDecodedBytes>;

// Every kernel built in, the plain one first; take_decoded_bytes uses the
// last one the processor has, chosen once.
std::span<const DecodeKernel> decode_kernels();

// True once every decoded byte still to come is 0: the file's data are used
// up and no run is in progress.
inline bool only_zeros_remain(const PictureStream& stream) {
    return stream.eof_flag && stream.data_cursor >= stream.data_end && stream.run_decoder.run_count == 0;
}

// Takes and drops `count` decoded bytes, a whole run at a time, so that a
// header asking for billions of bytes costs no more than the file's size.
void skip_decoded_bytes(PictureStream& stream, PictureFile& file, std::uint64_t count);

}  // namespace quillmar
