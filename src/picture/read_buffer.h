// The file buffer: the 128-byte picture header, then the data window that
// the run decoder reads from and that refills overwrite.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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

}  // namespace quillmar
