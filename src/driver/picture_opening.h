// Opening the picture the user named: the name as typed, else with ".pcx"
// added when it has no dot, at most two opens, and the line that says why
// neither could be opened, naming what was typed. Then the first read is
// checked the one way the editor and the batch commands both take it: read,
// at least a header long, and a 16-colour picture the editor can edit.
#pragma once

#include "driver/error_line.h"
#include "driver/program.h"
#include "machine/file_layer.h"
#include "picture/first_read.h"

namespace quillmar {

// Opens program.file_name into program.file: for editing, or only to look
// (FileAccess::read_only: no lock, nothing may be written).
bool open_picture_file(Program& program, ErrorLine& error, FileAccess wanted = FileAccess::read_write);

// Opens `name` as program.file_name, by the same rules: a batch command's
// picture.
bool open_named_picture(Program& program, const char* name, FileAccess wanted, ErrorLine& error);

// False, with the line in `error`, when the first read failed, ended before
// the header's end, or found a picture the editor does not take. Anything
// but a 16-colour picture is refused before its palette is loaded, so that
// no save can ever write a colour map into it.
bool first_read_editable(Program& program, const FirstRead& first, ErrorLine& error);

// The header alone, read and checked: all a batch command needs.
bool read_editable_header(Program& program, ErrorLine& error);

}  // namespace quillmar
