#include "picture/run_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "machine/processor_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace quillmar {

void refill_window(PictureStream& stream, PictureFile& file) {
    stream.data_cursor = header_size;
    const TransferResult delivered =
        file.dos.read_file(file.file_handle, stream.read_buffer.data() + header_size, data_window_size);
    if (delivered.fault || delivered.count == 0) {
        stream.read_fault = delivered.fault;
        stream.eof_flag = true;
        stream.data_end = header_size;
        return;
    }
    stream.data_end = header_size + std::min(delivered.count, data_window_size);
}

namespace {

constexpr std::size_t block_size = 64;

// Bit i of `high` set: byte i of the block is C0h or above; of `ones`: it
// is C1h, the first byte of a run of one.
struct BlockBytes {
    std::uint64_t high = 0;
    std::uint64_t ones = 0;
};

inline __attribute__((always_inline)) BlockBytes block_bytes(const std::uint8_t* block) {
    BlockBytes bits;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i one = _mm_set1_epi8(static_cast<char>(0xC1));
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        const auto found_high = static_cast<std::uint16_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bytes, high), high)));
        const auto found_one = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, one)));
        bits.high |= static_cast<std::uint64_t>(found_high) << (16 * i);
        bits.ones |= static_cast<std::uint64_t>(found_one) << (16 * i);
    }
#else
    for (std::size_t i = 0; i < block_size; ++i) {
        bits.high |= static_cast<std::uint64_t>(block[i] >= 0xC0) << i;
        bits.ones |= static_cast<std::uint64_t>(block[i] == 0xC1) << i;
    }
#endif
    return bits;
}

// Stores a run of `length` copies of `value` (one for a single byte, none
// for C0h) at `out`: eight copies whatever the length, which costs no branch
// for the short runs that most are, and a longer run (63 at most) whole.
inline __attribute__((always_inline)) void put_run(std::uint8_t* out, std::uint8_t value,
                                                   std::size_t length) {
    std::memset(out, value, 8);
    if (length > 8) std::memset(out, value, decode_slack);
}

// The decoded bytes of one call so far.
struct Output {
    std::uint8_t* out = nullptr;
    std::size_t done = 0;
    std::size_t count = 0;
    std::size_t last = 0;      // position in its block of the last byte taken
    std::uint8_t value = 0;    // the last run's value
};

// Takes the runs whose last bytes are marked in `ends`, in order, until
// `count` bytes are done; the last may end past `count`. A run's last byte is
// its value when it is marked in `values`, and the byte before it is then its
// first byte; else it is a single byte. The window has the header before it,
// so the byte before a block can be read too.
inline __attribute__((always_inline)) void take_runs(const std::uint8_t* block, std::uint64_t ends,
                                                     std::uint64_t values, Output& o) {
    const std::uint8_t* before = block - 1;
    while (ends != 0 && o.done < o.count) {
        o.last = static_cast<std::size_t>(__builtin_ctzll(ends));
        ends &= ends - 1;
        o.value = block[o.last];
        // A mask, not a branch: single bytes and runs come in no order.
        const std::size_t pick = 0 - ((values >> o.last) & 1);
        const std::size_t length = (1 & ~pick) | (before[o.last] & 0x3Fu & pick);
        put_run(o.out + o.done, o.value, length);
        o.done += length;
    }
}

// A run that ends past `count` was stored whole; its rest stays in the decoder.
inline void keep_rest(Output& o, RunDecoder& decoder) {
    if (o.done <= o.count) return;
    decoder.run_byte = o.value;
    decoder.run_count = static_cast<std::uint16_t>(o.done - o.count);
    o.done = o.count;
}

// The runs of a block, given where they end and which of those ends are
// values, taken one at a time.
struct RunByRun {
    static void take(const std::uint8_t* block, const BlockBytes&, std::uint64_t ends, std::uint64_t values,
                     Output& o) {
        take_runs(block, ends, values, o);
    }
};

// Where a byte shuffle of eight is at hand: SSSE3's, or WebAssembly's
// swizzle (the page is built with emscripten's SSE2, which has no SSSE3).
#if defined(__x86_64__) && defined(__GNUC__)
#define QUILLMAR_DECODE_SSSE3 1
#define QUILLMAR_GROUPS_OF_EIGHT 1
#define QUILLMAR_GROUP_TARGET __attribute__((target("ssse3,bmi,popcnt")))

// The bytes of the group at `order`'s positions, eight stored at `out`.
QUILLMAR_GROUP_TARGET inline void gather_eight(const std::uint8_t* group, const std::uint8_t* order, std::uint8_t* out) {
    const __m128i group_bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(group));
    const __m128i positions = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(order));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(group_bytes, positions));
}
#elif defined(__wasm_simd128__)
#define QUILLMAR_DECODE_WASM_SIMD 1
#define QUILLMAR_GROUPS_OF_EIGHT 1
#define QUILLMAR_GROUP_TARGET

// The same with WebAssembly's swizzle, which gives 0 for a position of 16
// or more, as 80h is.
inline void gather_eight(const std::uint8_t* group, const std::uint8_t* order, std::uint8_t* out) {
    const v128_t gathered = wasm_i8x16_swizzle(wasm_v128_load64_zero(group), wasm_v128_load64_zero(order));
    const std::uint64_t eight = wasm_i64x2_extract_lane(gathered, 0);
    std::memcpy(out, &eight, sizeof eight);
}
#endif

#ifdef QUILLMAR_GROUPS_OF_EIGHT

// For each byte of marks: the positions of its set bits in order, then 80h,
// which makes a shuffle yield 0.
constexpr std::array<std::array<std::uint8_t, 8>, 256> marked_positions = [] {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (unsigned marks = 0; marks < 256; ++marks) {
        unsigned next = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
            if ((marks >> bit) & 1) table[marks][next++] = static_cast<std::uint8_t>(bit);
        }
        while (next < 8) table[marks][next++] = 0x80;
    }
    return table;
}();

// Eight bytes of a block at a time where all the runs ending in them are one
// byte long, as nearly all are in data without runs: they are those runs'
// last bytes, which one shuffle gathers to the front; all eight are stored,
// and the next group's store starts where they end. Other groups go run by run.
struct GroupsOfEight {
    QUILLMAR_GROUP_TARGET static void take(
        const std::uint8_t* block, const BlockBytes& bytes, std::uint64_t ends, std::uint64_t values, Output& o) {
        // Runs of other lengths end in a value whose first byte is not C1h.
        const std::uint64_t long_ends = values & ~(bytes.ones << 1);
        for (std::size_t group = 0; group < block_size && o.done < o.count; group += 8) {
            const std::uint64_t group_ends = ends & (std::uint64_t{0xFF} << group);
            if (group_ends == 0) continue;
            const auto marks = static_cast<unsigned>(group_ends >> group);
            const auto taken = static_cast<std::size_t>(__builtin_popcount(marks));
            if ((group_ends & long_ends) != 0 || taken > o.count - o.done) {
                take_runs(block, group_ends, values, o);
                continue;
            }
            gather_eight(block + group, marked_positions[marks].data(), o.out + o.done);
            o.done += taken;
            o.last = group + static_cast<std::size_t>(31 - __builtin_clz(marks));
        }
    }
};

#endif

// Takes the runs of whole blocks of 64 bytes from the window at `cursor`,
// while they lie in what the last read delivered (up to `end`); gives the
// cursor after the last run taken. Where the runs lie in a block is worked
// out for all of its bytes at once, so that neither the kind of each byte nor
// where the next run begins waits on a branch or on the byte before: data
// without runs (dithering, noise) decode as fast as data with them.
template <typename TakeBlock>
std::size_t take_blocks(const std::uint8_t* window, std::size_t cursor, std::size_t end, Output& output,
                        RunDecoder& decoder) {
    Output o = output;
    while (o.done < o.count && cursor + block_size <= end) {
        const std::uint8_t* block = window + cursor;
        const BlockBytes bytes = block_bytes(block);
        const std::uint64_t values = run_values(bytes.high);
        // The last byte of every run in the block: a run's value, or a single
        // byte; never none, as the block begins with a run. A run whose first
        // byte ends the block is left to the next.
        TakeBlock::take(block, bytes, values | ~bytes.high, values, o);
        keep_rest(o, decoder);
        cursor += o.last + 1;
    }
    output = o;
    return cursor;
}

// take_decoded_bytes with `TakeBlock` for the blocks of 64 bytes. Each
// kernel is this loop flattened into one function, so that it is compiled
// whole for the processor features its blocks use.
template <typename TakeBlock>
std::size_t take_decoded_bytes_with(PictureStream& stream, PictureFile& file, std::uint8_t* out, std::size_t count) {
    RunDecoder& decoder = stream.run_decoder;
    Output o;
    o.out = out;
    o.count = count;
    while (o.done < count) {
        if (decoder.run_count > 0) {
            const std::size_t taken = std::min<std::size_t>(decoder.run_count, count - o.done);
            std::memset(out + o.done, decoder.run_byte, taken);
            decoder.run_count = static_cast<std::uint16_t>(decoder.run_count - taken);
            o.done += taken;
            continue;
        }

        const std::uint8_t* window = stream.read_buffer.data();
        const std::size_t end = stream.data_end;
        std::size_t cursor = take_blocks<TakeBlock>(window, stream.data_cursor, end, o, decoder);
        // The same a byte at a time, up to where a run's two bytes no longer
        // fit in what the last read delivered.
        while (o.done < count && cursor + 1 < end) {
            const unsigned first = window[cursor];
            const unsigned run = first >= 0xC0 ? 1u : 0u;
            const unsigned pick = 0u - run;
            o.value = static_cast<std::uint8_t>((first & ~pick) | (window[cursor + 1] & pick));
            const std::size_t length = (1u & ~pick) | (first & 0x3Fu & pick);
            put_run(out + o.done, o.value, length);
            o.done += length;
            cursor += 1 + run;
        }
        keep_rest(o, decoder);
        stream.data_cursor = cursor;
        if (cursor == read_buffer_size) {
            refill_window(stream, file);
            continue;
        }
        if (o.done == count) break;

        if (only_zeros_remain(stream)) return o.done;
        if (const std::size_t zeros = std::min(count - o.done, zeros_before_refill(stream)); zeros > 0) {
            std::memset(out + o.done, 0, zeros);
            o.done += zeros;
            pass_data_bytes(stream, file, zeros);
            continue;
        }
        // The window's last delivered byte, whose run may take its value from
        // the next window.
        out[o.done++] = take_decoded_byte(stream, file);
    }
    return o.done;
}

__attribute__((flatten)) std::size_t take_decoded_bytes_run_by_run(PictureStream& stream, PictureFile& file,
                                                                    std::uint8_t* out, std::size_t count) {
    return take_decoded_bytes_with<RunByRun>(stream, file, out, count);
}

#ifdef QUILLMAR_DECODE_SSSE3

__attribute__((target("ssse3,bmi,popcnt"), flatten)) std::size_t take_decoded_bytes_ssse3(
    PictureStream& stream, PictureFile& file, std::uint8_t* out, std::size_t count) {
    return take_decoded_bytes_with<GroupsOfEight>(stream, file, out, count);
}

#endif

#ifdef QUILLMAR_DECODE_WASM_SIMD

__attribute__((flatten)) std::size_t take_decoded_bytes_wasm_simd(PictureStream& stream, PictureFile& file,
                                                                   std::uint8_t* out, std::size_t count) {
    return take_decoded_bytes_with<GroupsOfEight>(stream, file, out, count);
}

#endif

// Made before any code runs, so that other files' start-up may use it.
constexpr DecodeKernel decode_kernel_table[] = {
    {"run_by_run", always, take_decoded_bytes_run_by_run},
#ifdef QUILLMAR_DECODE_SSSE3
    {"ssse3_bmi_popcnt", has_ssse3_bmi_popcnt, take_decoded_bytes_ssse3},
#endif
#ifdef QUILLMAR_DECODE_WASM_SIMD
    {"wasm_simd128", always, take_decoded_bytes_wasm_simd},
#endif
};

}  // namespace

std::span<const DecodeKernel> decode_kernels() { return decode_kernel_table; }

std::size_t take_decoded_bytes(PictureStream& stream, PictureFile& file, std::uint8_t* out, std::size_t count) {
    // Chosen once: the processor does not change.
    static const TakeDecodedBytes chosen = last_available(decode_kernel_table);
    return chosen(stream, file, out, count);
}

void skip_decoded_bytes(PictureStream& stream, PictureFile& file, std::uint64_t count) {
    RunDecoder& decoder = stream.run_decoder;
    while (count > 0) {
        if (decoder.run_count > 0) {
            const std::uint16_t dropped =
                static_cast<std::uint16_t>(std::min<std::uint64_t>(decoder.run_count, count));
            decoder.run_count = static_cast<std::uint16_t>(decoder.run_count - dropped);
            count -= dropped;
        } else if (stream.data_cursor < stream.data_end) {
            next_run(stream, file);
        } else if (const std::size_t zeros = zeros_before_refill(stream); zeros > 0) {
            const auto passed = static_cast<std::size_t>(std::min<std::uint64_t>(count, zeros));
            pass_data_bytes(stream, file, passed);
            count -= passed;
        } else {
            return;   // nothing but zeros is left to drop
        }
    }
}

}  // namespace quillmar
