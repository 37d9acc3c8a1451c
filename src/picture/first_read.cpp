/*
 * Fills the stream's buffer with one read, of a full buffer or the header alone, and later rewinds
 * to the data behind the header. The first reads do not seek, so they count on the handle standing
 * at the file's start.
 */
#include "picture/first_read.h"

#include "picture/picture_header.h"
#include "picture/run_decoder.h"

namespace quillmar {

namespace {

FirstRead read_from_start(PictureFile& file, PictureStream& stream, std::size_t count) {
    const TransferResult read = file.dos.read_file(file.file_handle, stream.read_buffer.data(), count);
    if (read.fault) return {read.fault, false};
    if (read.count < header_size) return {{}, true};
    stream.data_end = read.count;
    return {};
}

}  // namespace

FirstRead read_first_block(PictureFile& file, PictureStream& stream) {
    return read_from_start(file, stream, read_buffer_size);
}

FirstRead read_header_only(PictureFile& file, PictureStream& stream) {
    return read_from_start(file, stream, header_size);
}

Fault read_data_again(PictureFile& file, PictureStream& stream) {
    stream.eof_flag = false;
    stream.read_fault = {};
    stream.run_decoder = {};
    if (const Fault fault = file.dos.seek_file(file.file_handle, header_size)) {
        // Cursor and end meet, so the window is empty and no bytes of the earlier reading are left
        // in it.
        stream.data_cursor = stream.data_end = header_size;
        stream.eof_flag = true;
        stream.read_fault = fault;
        return fault;
    }
    refill_window(stream, file);
    return stream.read_fault;
}

}  // namespace quillmar
