// What a process may be handed as it starts and the program must put right
// before it opens anything or writes a byte.
#pragma once

namespace quillmar {

// Opens /dev/null on whichever of descriptors 0, 1 and 2 the program was
// started without (`2>&-`), so that no file it opens later takes their
// number: the picture on descriptor 2 would get every error line written
// into it.
void open_closed_standard_streams();

// A write beyond the file-size limit (`ulimit -f`) then fails with EFBIG and
// is reported like any other failed write, instead of killing the program
// without a word.
void ignore_file_size_signal();

}  // namespace quillmar
