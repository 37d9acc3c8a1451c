// An opened picture put back as it was just before its drawing: the file
// read again from its start, and the decoder as it starts. Each of the
// drawing benchmarks' iterations starts from here.
#pragma once

#include "opened_picture.h"
#include "picture/picture_stream.h"

namespace quillmar::bench {

inline void rewind(testing::OpenedPicture& opened) {
    PictureStream& stream = opened.program.stream;
    const int handle = opened.program.file.file_handle;
    stream = {};
    (void)opened.files.seek(handle, 0);
    stream.data_end = opened.files.read(handle, stream.read_buffer.data(), read_buffer_size).count;
}

}  // namespace quillmar::bench
