// The editor's key loop: the arrow keys move the cursor over the grid with
// wrap-around, Space flips the bit under it and the registers are programmed
// at once; Enter saves the palette into the file, Esc leaves it untouched.
#pragma once

#include "editor/editor_state.h"
#include "picture/picture_file.h"
#include "picture/picture_stream.h"
#include "machine/dos_services.h"
#include "machine/fault.h"
#include "machine/video_adapter.h"

namespace quillmar {

// Returns with the file closed, after Esc or Enter. A fault says the palette
// could not be saved (the file is read-only, or the seek, the write, the
// flush to disk or the close failed).
// The keys come from the DOS services' keyboard; Enter saves `palette_table`
// into the header in `read_buffer` and the file.
Fault run_editor(EditorState& editor, ReadBuffer& read_buffer, PictureFile& file, VideoAdapter& video);

}  // namespace quillmar
