#include "picture/run_decoder.h"

#include <algorithm>

namespace quillmar {

void refill_window(Program& program) {
    program.data_cursor = header_size;
    const TransferResult delivered =
        program.dos.read_file(program.file_handle, program.read_buffer.data() + header_size,
                              data_window_size);
    if (delivered.fault || delivered.count == 0) {
        program.eof_flag = true;
        program.data_end = header_size;
        return;
    }
    program.data_end = header_size + std::min(delivered.count, data_window_size);
}

void skip_decoded_bytes(Program& program, std::uint64_t count) {
    RunDecoder& decoder = program.run_decoder;
    while (count > 0) {
        if (decoder.run_count > 0) {
            const std::uint16_t dropped =
                static_cast<std::uint16_t>(std::min<std::uint64_t>(decoder.run_count, count));
            decoder.run_count = static_cast<std::uint16_t>(decoder.run_count - dropped);
            count -= dropped;
        } else if (program.data_cursor < program.data_end) {
            next_run(program);
        } else if (program.eof_flag) {
            return;   // nothing but zeros is left to drop
        } else {
            // The rest of a short read's window reads as zero bytes, one run
            // each; they are passed over up to the refill at the window's end.
            const std::uint64_t zeros =
                std::min<std::uint64_t>(count, read_buffer_size - program.data_cursor);
            program.data_cursor += zeros;
            count -= zeros;
            if (program.data_cursor == read_buffer_size) refill_window(program);
        }
    }
}

}  // namespace quillmar
