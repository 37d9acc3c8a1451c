// The drawing as its rule states it, one decoded byte at a time: every byte
// of every line of every row taken in turn with take_decoded_byte, from the
// first row to the last, and each plotted at its column under its mask or
// dropped. A packed row's bytes are turned into plane bytes a pixel at a
// time. Like the program, it ends after the row in which only zeros are left
// to decode, since the rest would write 0 onto a screen that holds colour 0
// there. The fast renderer must leave the same planes.
#pragma once

#include <cstdint>
#include <vector>

#include "display/draw_layout.h"
#include "picture/picture_file.h"
#include "picture/picture_stream.h"
#include "machine/video_adapter.h"
#include "picture/picture_header.h"
#include "picture/run_decoder.h"

namespace quillmar::testing {

// The row's bytes as four plane-lines of `line_bytes`, plane p's byte j at
// p x line_bytes + j.
inline void decode_row_byte_at_a_time(PictureStream& stream, PictureFile& file, const DrawLayout& layout,
                                      int line_bytes, std::vector<std::uint8_t>& planes) {
    planes.assign(static_cast<std::size_t>(4 * line_bytes), 0);
    if (layout.pixels == PixelLayout::planes) {
        for (std::uint8_t& byte : planes) byte = take_decoded_byte(stream, file);
        return;
    }
    for (int taken = 0; taken < layout.row_bytes; ++taken) {
        const std::uint8_t byte = take_decoded_byte(stream, file);
        for (int half = 0; half < 2; ++half) {
            const int pixel = 2 * taken + half;
            const int colour = half == 0 ? byte >> 4 : byte & 0x0F;
            for (int plane = 0; plane < 4; ++plane) {
                if ((colour >> plane) & 1) {
                    planes[static_cast<std::size_t>(plane * line_bytes + pixel / 8)] |=
                        static_cast<std::uint8_t>(0x80 >> (pixel % 8));
                }
            }
        }
    }
}

inline void draw_byte_at_a_time(PictureStream& stream, PictureFile& file, VideoAdapter& video) {
    const DrawLayout layout = compute_draw_layout(PictureHeader(stream.read_buffer));
    const int plotted = layout.middle_count + 2;
    const int line_bytes = plotted + layout.pad_count;
    std::vector<std::uint8_t> planes;
    for (int r = 0; r < layout.row_count; ++r) {
        const int row = layout.first_row + r;
        decode_row_byte_at_a_time(stream, file, layout, line_bytes, planes);
        for (int plane = 0; plane < 4; ++plane) {
            for (int j = 0; j < plotted; ++j) {
                const int column = layout.first_column + j;
                if (row < 0 || row > 349 || column < 0 || column > 79) continue;
                std::uint8_t mask = 0xFF;
                if (j == 0) mask &= layout.left_mask;
                if (j == plotted - 1) mask &= layout.right_mask;
                video.set_bit_mask(mask);
                video.write_plane_byte(static_cast<std::uint8_t>(plane),
                                       static_cast<std::uint16_t>(row * 80 + column),
                                       planes[static_cast<std::size_t>(plane * line_bytes + j)]);
            }
        }
        if (only_zeros_remain(stream)) return;
    }
}

}  // namespace quillmar::testing
