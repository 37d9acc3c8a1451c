// The picture's data as the decoder takes them: the file buffer (the 128-byte
// picture header, then the data window that refills overwrite), where the
// decoder stands in it, what the last read delivered, why a read failed, and
// the run in progress, whose state carries across plane-lines and rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/fault.h"

namespace quillmar {

inline constexpr std::size_t header_size = 128;
inline constexpr std::size_t data_window_size = 0xF000;                        // 61,440
inline constexpr std::size_t read_buffer_size = header_size + data_window_size;  // 61,568

using ReadBuffer = std::array<std::uint8_t, read_buffer_size>;

// The current run: `run_count` more copies of `run_byte` are due.
struct RunDecoder {
    std::uint8_t run_byte = 0;
    std::uint16_t run_count = 0;
};

struct PictureStream {
    // Not cleared: only the bytes a read delivered are ever taken (the
    // header once 128 of them came, the data up to data_end), and clearing
    // 61,568 bytes cost a run fifteen page faults of its own.
    ReadBuffer read_buffer;
    std::size_t data_cursor = header_size;   // next byte of the data window to take
    std::size_t data_end = header_size;      // end of what the last read delivered
    bool eof_flag = false;                   // a refill delivered nothing or failed: the data are used up
    Fault read_fault;                        // why a refill failed, if one did
    RunDecoder run_decoder;
};

}  // namespace quillmar
