// Opening the picture the user named: the name as typed, else with ".pcx"
// added when it has no dot, at most two opens, and the line that says why
// neither could be opened, naming what was typed.
#pragma once

#include "driver/error_line.h"
#include "driver/program.h"
#include "machine/file_layer.h"

namespace quillmar {

// Opens program.file_name into program.file: for editing, or only to look
// (FileAccess::read_only: no lock, nothing may be written).
bool open_picture_file(Program& program, ErrorLine& error, FileAccess wanted = FileAccess::read_write);

}  // namespace quillmar
