#include "display/picture_renderer.h"

#include <algorithm>

#include "display/draw_layout.h"
#include "driver/program.h"
#include "picture/picture_header.h"
#include "picture/run_decoder.h"

namespace quillmar {

namespace {

bool on_screen(std::int32_t row, std::int32_t column) {
    return row >= 0 && row <= screen_last_row && column >= 0 && column <= screen_last_column;
}

// `count` decoded bytes into consecutive columns of one row, the ones off the
// screen dropped. Bytes are written a run at a time, so the loop per byte is
// the plane write alone.
void plot_bytes(Program& program, std::int32_t row, std::int32_t column, std::int32_t count) {
    const std::int32_t before = std::clamp(-column, 0, count);
    const std::int32_t shown = std::clamp(screen_last_column + 1 - column - before, 0, count - before);
    skip_decoded_bytes(program, static_cast<std::uint64_t>(before));

    RunDecoder& decoder = program.run_decoder;
    VideoAdapter& video = program.video;
    const std::uint8_t plane = program.draw_layout.current_plane;
    auto offset = static_cast<std::uint16_t>(row * bytes_per_row + column + before);
    for (std::int32_t remaining = shown; remaining > 0;) {
        if (decoder.run_count == 0) {
            if (only_zeros_remain(program)) return;   // zeros onto colour 0 change nothing
            next_run(program);
            continue;
        }
        const std::int32_t run = std::min<std::int32_t>(decoder.run_count, remaining);
        const std::uint8_t byte = decoder.run_byte;
        for (std::int32_t i = 0; i < run; ++i) video.write_plane_byte(plane, offset++, byte);
        decoder.run_count = static_cast<std::uint16_t>(decoder.run_count - run);
        remaining -= run;
    }
    skip_decoded_bytes(program, static_cast<std::uint64_t>(count - before - shown));
}

void draw_plane_line(Program& program, std::int32_t row) {
    const DrawLayout& layout = program.draw_layout;
    VideoAdapter& video = program.video;
    if (layout.middle_count < 0) {
        video.set_bit_mask(layout.left_mask & layout.right_mask);
        plot_byte(program, row, layout.first_column);
    } else {
        video.set_bit_mask(layout.left_mask);
        plot_byte(program, row, layout.first_column);
        video.set_bit_mask(layout.middle_mask);
        plot_bytes(program, row, layout.first_column + 1, layout.middle_count);
        video.set_bit_mask(layout.right_mask);
        plot_byte(program, row, layout.first_column + layout.middle_count + 1);
    }
    skip_decoded_bytes(program, static_cast<std::uint64_t>(layout.pad_count));
}

}  // namespace

void plot_byte(Program& program, std::int32_t row, std::int32_t column) {
    const std::uint8_t byte = take_decoded_byte(program);
    if (on_screen(row, column)) {
        program.video.write_plane_byte(program.draw_layout.current_plane,
                                       static_cast<std::uint16_t>(row * bytes_per_row + column), byte);
    }
}

void draw_picture(Program& program) {
    DrawLayout& layout = program.draw_layout;
    layout = compute_draw_layout(PictureHeader(program.read_buffer));

    std::int32_t row = layout.first_row;
    std::int32_t rows_left = layout.row_count;
    if (row < 0 && rows_left > 0) {
        const std::int32_t hidden = std::min(rows_left, -row);
        const std::uint64_t line_bytes =
            static_cast<std::uint64_t>(layout.middle_count + 2 + layout.pad_count);
        skip_decoded_bytes(program, static_cast<std::uint64_t>(hidden) * plane_count * line_bytes);
        row += hidden;
        rows_left -= hidden;
    }

    for (; rows_left > 0; ++row, --rows_left) {
        for (std::uint8_t plane = 0; plane < plane_count; ++plane) {
            layout.current_plane = plane;
            draw_plane_line(program, row);
            // Every plane byte is written at most once in a drawing (rows go
            // down, each plane-line has columns of its own) onto a screen that
            // starts at colour 0, so once only zero bytes are left the rest
            // of the drawing would write 0 onto bytes that still hold 0.
            if (only_zeros_remain(program)) return;
        }
    }
}

}  // namespace quillmar
