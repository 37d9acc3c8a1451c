// Before the save writes, it makes sure the file is still the one that was
// read: a palette written into a file that another program changed, emptied
// or put in its place would destroy that program's work, and the 48 bytes
// written are worked out from the header read at the open.
#pragma once

#include "picture/picture_file.h"
#include "picture/picture_stream.h"
#include "machine/fault.h"

namespace quillmar {

// No fault when the name still leads to the open file and that file has the
// size, modification time and 128 header bytes it had when it was read (the
// header as `read_buffer` holds it); else the fault that says which it is.
Fault changed_since_read(const PictureFile& file, const ReadBuffer& read_buffer);

// Whether a save's fault is one of changed_since_read's: the file is still
// there to be read again, as another program left it.
bool changed_by_another_program(const Fault& fault);

}  // namespace quillmar
