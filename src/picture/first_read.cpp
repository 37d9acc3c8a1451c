#include "picture/first_read.h"

#include "picture/picture_header.h"

namespace quillmar {

FirstRead read_first_block(PictureFile& file, PictureStream& stream) {
    const TransferResult read = file.dos.read_file(file.file_handle, stream.read_buffer.data(), read_buffer_size);
    if (read.fault) return {read.fault, false};
    if (read.count < header_size) return {{}, true};
    stream.data_end = read.count;
    return {};
}

FirstRead read_header_only(PictureFile& file, PictureStream& stream) {
    const TransferResult read = file.dos.read_file(file.file_handle, stream.read_buffer.data(), header_size);
    if (read.fault) return {read.fault, false};
    if (read.count < header_size) return {{}, true};
    stream.data_end = read.count;
    return {};
}

}  // namespace quillmar
