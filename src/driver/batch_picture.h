// One picture of a batch command (--palette, --set-palette): the name opened
// by the program's rules for names, and its header read and found to be a
// 16-colour picture the editor could edit. Only the header is read: the
// palette is all a batch needs.
#pragma once

#include "driver/error_line.h"
#include "driver/program.h"
#include "machine/file_layer.h"

namespace quillmar {

// Opens `name` into program.file, as program.file_name; false, with the
// line in `error`, when it cannot be opened.
bool open_batch_picture(Program& program, const char* name, FileAccess access, ErrorLine& error);

// Reads the open picture's header into program.stream; false, with the line
// in `error`, when it cannot be read or is no picture the editor takes.
bool read_editable_header(Program& program, ErrorLine& error);

}  // namespace quillmar
