// All of the program's state, for the whole run, in one place: what it reads
// from the command line, the open file, the buffer the picture is read into,
// the palette being edited and the editor's cursor. Nothing is allocated
// after this is made, and one process can hold many of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "display/draw_layout.h"
#include "display/video_adapter.h"
#include "driver/file_name.h"
#include "editor/grid_cursor.h"
#include "picture/palette_value.h"
#include "picture/read_buffer.h"
#include "platform/dos_services.h"

namespace quillmar {

struct Program {
    Program(DosServices& dos_services, VideoAdapter& video_adapter)
        : dos(dos_services), video(video_adapter) {}

    DosServices& dos;
    VideoAdapter& video;

    std::array<char, file_name_size> file_name{};
    int file_handle = -1;
    bool file_read_only = false;   // opened for reading only: Enter cannot save
    std::uint8_t saved_video_mode = 0;

    ReadBuffer read_buffer{};
    std::size_t data_cursor = header_size;   // next byte of the data window to take
    std::size_t data_end = header_size;      // end of what the last read delivered
    bool eof_flag = false;
    RunDecoder run_decoder;

    PaletteTable palette_table{};
    DrawLayout draw_layout;
    GridCursor grid_cursor;
};

// Runs the program from the command tail to the end; gives the exit code.
int run_program(Program& program);

}  // namespace quillmar
