// Whether a file's mode write-protects it from whoever runs the program, as
// an ordinary user sees the mode, whatever more the system would let root
// do: a file is saved into only when its owner meant it to be writable.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace quillmar {

// For root, a regular file whose mode has no write bit at all; for the
// file's owner, one without the owner's write bit. Either can give the file
// the bit back with chmod u+w. Anyone else, whom the mode keeps from writing,
// is refused the open by the system, and cannot change the mode.
bool write_protected(const struct stat& status, uid_t caller);

}  // namespace quillmar
