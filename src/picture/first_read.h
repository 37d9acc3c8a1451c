// The file's first read: the 128-byte header and as much of the data as the
// read buffer takes, where the decoder goes on from.
#pragma once

#include "machine/fault.h"
#include "picture/picture_file.h"
#include "picture/picture_stream.h"

namespace quillmar {

struct FirstRead {
    Fault fault;                        // the read failed
    bool shorter_than_header = false;   // it ended before 128 bytes
};

FirstRead read_first_block(PictureFile& file, PictureStream& stream);

// Only the 128-byte header, for what needs no more of the file than its
// palette (the batch commands).
FirstRead read_header_only(PictureFile& file, PictureStream& stream);

// The data from their first byte again, for another drawing: the header in
// the buffer stays as it is (the save works on it), the window is read anew
// and the decoder starts afresh. A fault when the seek or the read failed.
Fault read_data_again(PictureFile& file, PictureStream& stream);

}  // namespace quillmar
