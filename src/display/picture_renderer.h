// Draws the decoded picture into the four planes of the mode 10h screen.
// Each decoded plane byte is eight pixels of one plane, written unshifted at
// its byte column under the edge masks; a packed picture's bytes are turned
// into plane bytes first. A row of four planes whose lines fit the row buffer
// is decoded in one go and its bytes written a stretch at a time; a longer
// one, and every packed row, has its bytes off the screen skipped a run at a
// time. Past the end of the data a row's bytes are zeros. Rows below the
// screen are not decoded, and the drawing ends once only zeros are left to
// decode.
#pragma once

#include "picture/picture_file.h"
#include "picture/picture_view.h"
#include "picture/picture_stream.h"
#include "machine/video_adapter.h"

namespace quillmar {

// Computes the DrawLayout from the header and the view and draws all its
// rows, starting at the first data byte. The screen must hold colour 0, as
// the mode switch leaves it. Gives the file rows the stream then stands
// past, for the next drawing.
std::int64_t draw_picture(PictureStream& stream, PictureFile& file, VideoAdapter& video, PictureView view = {});

struct RedrawResult {
    Fault fault;                  // the data could not be read (kept in the stream's read_fault too)
    std::int64_t rows_taken = -1; // the file rows the stream stands past; -1 after a fault
};

// The picture drawn again from the view, onto a cleared screen, given the
// file rows the stream stands past since the last drawing (-1 when not
// known). The data are coded row by row from their start: a view below
// where the stream stands goes on from there, any other has them read again
// from their start, through the same buffer.
RedrawResult redraw_picture(PictureStream& stream, PictureFile& file, VideoAdapter& video, PictureView view,
                            std::int64_t rows_taken);

}  // namespace quillmar
