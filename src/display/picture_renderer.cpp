#include "display/picture_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "display/draw_layout.h"
#include "driver/program.h"
#include "picture/picture_header.h"
#include "picture/run_decoder.h"

namespace quillmar {

namespace {

bool on_screen(std::int32_t row, std::int32_t column) {
    return row >= 0 && row <= screen_last_row && column >= 0 && column <= screen_last_column;
}

// Rows whose four plane-lines take at most this many bytes each (every
// picture up to 1,024 pixels wide) are decoded in one go, the bytes off the
// screen with them; longer plane-lines are decoded one at a time and their
// bytes off the screen skipped.
constexpr std::int32_t row_decoded_line_bytes = 128;

// Which bytes of a plane-line of two bytes or more fall on the screen: bytes
// j = first .. end - 1 go to columns 0 to 79.
struct ShownBytes {
    std::int32_t plotted = 0;   // left, middle and right bytes
    std::int32_t first = 0;
    std::int32_t end = 0;
};

ShownBytes shown_bytes(const DrawLayout& layout) {
    ShownBytes shown;
    shown.plotted = layout.middle_count + 2;
    shown.first = std::clamp(-layout.first_column, 0, shown.plotted);
    shown.end = std::clamp(screen_last_column + 1 - layout.first_column, shown.first, shown.plotted);
    return shown;
}

// The Bit Mask as the drawing last set it. The EGA's registers cannot be
// read back, but the drawing knows what it wrote: setting the value the
// register already holds changes nothing and is left out.
class BitMaskRegister {
public:
    void set(VideoAdapter& video, std::uint8_t mask) {
        if (known_ && mask == mask_) return;
        video.set_bit_mask(mask);
        known_ = true;
        mask_ = mask;
    }

private:
    bool known_ = false;
    std::uint8_t mask_ = 0;
};

// Writes the bytes of the current plane-line that are on the screen, given
// `bytes` with bytes[j] its byte j, in three stretches each under its mask:
// the left edge byte, the middle ones, the right edge byte. Only bytes j up
// to first + `decoded` - 1 were decoded; the rest are zeros, which onto
// colour 0 change nothing.
void write_plane_line(Program& program, BitMaskRegister& bit_mask, std::int32_t row, const ShownBytes& shown,
                      const std::uint8_t* bytes, std::int32_t decoded) {
    const DrawLayout& layout = program.draw_layout;
    VideoAdapter& video = program.video;
    const std::int32_t written_end = std::min(shown.end, shown.first + decoded);
    const auto write_bytes = [&](std::int32_t from, std::int32_t to) {
        from = std::max(from, shown.first);
        to = std::min(to, written_end);
        if (from >= to) return;
        video.write_plane_bytes(layout.current_plane,
                                static_cast<std::uint16_t>(row * bytes_per_row + layout.first_column + from),
                                bytes + from, static_cast<std::size_t>(to - from));
    };
    // A stretch is written once the mask changes, so that stretches under
    // the same mask (both edges of a picture whose edges fall on byte
    // boundaries) go in one write.
    const std::uint8_t masks[3] = {layout.left_mask, layout.middle_mask, layout.right_mask};
    const std::int32_t starts[3] = {0, 1, shown.plotted - 1};
    std::int32_t pending = 0;
    for (int stretch = 0; stretch < 3; ++stretch) {
        if (stretch > 0 && masks[stretch] != masks[stretch - 1]) {
            write_bytes(pending, starts[stretch]);
            pending = starts[stretch];
        }
        bit_mask.set(video, masks[stretch]);
    }
    write_bytes(pending, shown.plotted);
}

// A row of plane-lines of two bytes or more, all four decoded in one go.
void draw_row_at_once(Program& program, BitMaskRegister& bit_mask, std::int32_t row, const ShownBytes& shown) {
    DrawLayout& layout = program.draw_layout;
    const std::int32_t line_bytes = shown.plotted + layout.pad_count;
    std::array<std::uint8_t, plane_count * row_decoded_line_bytes + decode_slack> bytes;
    // Fewer come back only when the rest are zeros.
    const auto decoded = static_cast<std::int32_t>(
        take_decoded_bytes(program, bytes.data(), static_cast<std::size_t>(plane_count * line_bytes)));
    for (std::uint8_t plane = 0; plane < plane_count; ++plane) {
        layout.current_plane = plane;
        const std::int32_t start = plane * line_bytes;
        write_plane_line(program, bit_mask, row, shown, bytes.data() + start, decoded - start - shown.first);
    }
}

// A plane-line of two bytes or more, its bytes off the screen skipped.
void draw_plane_line(Program& program, BitMaskRegister& bit_mask, std::int32_t row, const ShownBytes& shown) {
    const DrawLayout& layout = program.draw_layout;
    if (shown.first > 0) skip_decoded_bytes(program, static_cast<std::uint64_t>(shown.first));
    std::array<std::uint8_t, screen_last_column + 1 + decode_slack> line;
    const auto decoded = static_cast<std::int32_t>(
        take_decoded_bytes(program, line.data(), static_cast<std::size_t>(shown.end - shown.first)));
    skip_decoded_bytes(program, static_cast<std::uint64_t>(shown.plotted - shown.end + layout.pad_count));
    write_plane_line(program, bit_mask, row, shown, line.data() - shown.first, decoded);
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

    const ShownBytes shown = shown_bytes(layout);
    BitMaskRegister bit_mask;
    const bool whole_rows =
        layout.middle_count >= 0 && shown.plotted + layout.pad_count <= row_decoded_line_bytes;
    // Every plane byte is written at most once in a drawing (rows go down,
    // each plane-line has columns of its own) onto a screen that starts at
    // colour 0, so once only zero bytes are left the rest of the drawing
    // would write 0 onto bytes that still hold 0.
    for (; rows_left > 0 && !only_zeros_remain(program); ++row, --rows_left) {
        if (whole_rows) {
            draw_row_at_once(program, bit_mask, row, shown);
            continue;
        }
        for (std::uint8_t plane = 0; plane < plane_count && !only_zeros_remain(program); ++plane) {
            layout.current_plane = plane;
            if (layout.middle_count < 0) {
                // A single byte under both edge masks.
                bit_mask.set(program.video, layout.left_mask & layout.right_mask);
                plot_byte(program, row, layout.first_column);
                skip_decoded_bytes(program, static_cast<std::uint64_t>(layout.pad_count));
            } else {
                draw_plane_line(program, bit_mask, row, shown);
            }
        }
    }
}

}  // namespace quillmar
