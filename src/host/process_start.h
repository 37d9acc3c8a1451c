// What a process may be handed as it starts and the program must put right
// before it opens anything or writes a byte.
#pragma once

namespace quillmar {

// Opens /dev/null on whichever of descriptors 0, 1 and 2 the program was
// started without (`2>&-`), so that no file it opens later takes their
// number: the picture on descriptor 2 would get every error line written
// into it. Tells which were closed: a command whose job is to print has
// nowhere to print it.
struct ClosedStreams {
    bool input = false;
    bool output = false;
    bool error = false;
};
ClosedStreams open_closed_standard_streams();

// A write beyond the file-size limit (`ulimit -f`) then fails with EFBIG and
// is reported like any other failed write, instead of killing the program
// without a word.
void ignore_file_size_signal();

// An allocation that fails ends the program with "quillmar: out of memory"
// and exit 1, at once: with no memory left, the C++ runtime may have none
// for the exception either, and would abort without a word. Nothing is lost
// by ending there: a save is one write, whole or not made, and the window
// and the lock on the picture go with the process.
void end_in_words_when_out_of_memory();

}  // namespace quillmar
