// The editor's key loop: the arrow keys move the cursor over the grid with
// wrap-around, Space flips the bit under it and the registers are programmed
// at once; Ctrl+Z or Backspace undoes a flip and Ctrl+Y redoes it, Tab shows
// the file's palette until Tab again or a key that would flip a bit, which
// then only ends the compare; Ctrl+S saves and goes on; Enter saves the
// palette into the file and ends, Esc ends leaving it untouched. The
// scrolling keys and the wheel draw another part of the picture.
#pragma once

#include "editor/editor_state.h"
#include "picture/picture_file.h"
#include "picture/picture_stream.h"
#include "machine/dos_services.h"
#include "machine/fault.h"
#include "machine/video_adapter.h"

namespace quillmar {

// How the editing ended: by Enter, with the save's fault if it failed (the
// file is read-only or in use, it changed since it was read, or the seek,
// the write or the flush to disk failed), or by Esc, with the fault of a
// Ctrl+S that failed if no later one saved.
struct EditorEnd {
    bool saving = false;
    Fault save_fault;
    // The person asked for the file as another program left it: nothing
    // was saved, and the picture is to be read and shown again.
    bool reload = false;
};

// Returns after Esc or Enter, the file still open. The keys come from the
// DOS services' keyboard; Enter saves `palette_table` into the header in
// the stream's read buffer and the file; a scroll reads the data again
// through the stream.
EditorEnd run_editor(EditorState& editor, PictureStream& stream, PictureFile& file, VideoAdapter& video);

}  // namespace quillmar
