// What the batch commands print on standard output is gathered across
// pictures and sent in large writes: a line or a listing a picture, each
// written on its own, would cost ten thousand pictures ten thousand writes.
// It is sent before any line on standard error, so that the two keep their
// order.
#pragma once

#include <cstddef>

#include "driver/file_name.h"
#include "machine/dos_services.h"
#include "batch/palette_text.h"

namespace quillmar {

// The most one picture adds: its name shown printable (four bytes a byte),
// doubled again by JSON's escapes at worst, and its 16 registers.
inline constexpr std::size_t most_output_of_one_picture = 2 * 4 * file_name_size + 4096;
static_assert(PaletteTextBuffer::capacity >= most_output_of_one_picture);

// Sends what `out` holds and empties it; false, with the line on standard
// error, when standard output cannot take it.
bool send_output(DosServices& dos, PaletteTextBuffer& out);

// Sends it only when too little room is left for one more picture.
inline bool make_room(DosServices& dos, PaletteTextBuffer& out) {
    return out.room() >= most_output_of_one_picture || send_output(dos, out);
}

}  // namespace quillmar
