// All of the program's state, for the whole run, made once: the driver's own
// (the file name from the command line and the display mode found at start),
// and the state each stage owns: the open picture file, the picture's stream,
// and the editor's palette and cursor. Nothing is allocated after this is
// made, and one process can hold many of them.
#pragma once

#include <array>
#include <cstdint>

#include "driver/file_name.h"
#include "editor/editor_state.h"
#include "picture/picture_file.h"
#include "picture/picture_stream.h"
#include "machine/dos_services.h"
#include "machine/video_adapter.h"

namespace quillmar {

struct Program {
    Program(DosServices& dos_services, VideoAdapter& video_adapter)
        : dos(dos_services), video(video_adapter), file(dos_services) {}

    DosServices& dos;
    VideoAdapter& video;

    std::array<char, file_name_size> file_name{};
    std::uint8_t saved_video_mode = 0;

    PictureFile file;
    PictureStream stream;
    EditorState editor;
};

// Runs the program from the command tail to the end; gives the exit code.
int run_program(Program& program);

}  // namespace quillmar
