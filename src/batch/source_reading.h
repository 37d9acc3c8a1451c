// The file a palette is taken from, read whole through the emulated DOS as
// the program reads its pictures, so that a missing file, a folder, a device
// or a failing disk is told in the same words everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/dos_services.h"
#include "machine/fault.h"

namespace quillmar {

// Far more than any palette file, and little enough to hold at once: a
// mistaken name (a disk image, a video) is refused with its size instead of
// being read.
inline constexpr std::size_t most_source_bytes = 16 * 1024 * 1024;

struct SourceFile {
    // The file's contents, or of a PCX picture only its header, which is all
    // that its palette needs; empty with a fault.
    std::vector<std::uint8_t> bytes;
    // Why the file cannot be read, in words for "cannot read the palette
    // NAME: ..."; none when it was read.
    Fault fault;
};

// Opens `name` for reading only, reads it and closes it.
SourceFile read_source_file(DosServices& dos, const char* name);

}  // namespace quillmar
