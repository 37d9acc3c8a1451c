#include "display/picture_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "display/draw_layout.h"
#include "display/packed_pixels.h"
#include "picture/first_read.h"
#include "picture/picture_header.h"
#include "picture/run_decoder.h"

namespace quillmar {

namespace {

constexpr std::int32_t screen_bytes = screen_last_column + 1;

// Rows whose four plane-lines take at most this many bytes each (every
// picture up to 1,024 pixels wide) are decoded in one go, the bytes off the
// screen with them: one call of the decoder costs more than the few bytes
// there are to skip. Longer rows are decoded plane-line by plane-line, their
// bytes off the screen skipped.
constexpr std::int32_t row_decoded_line_bytes = 128;

// Which bytes of a plane-line fall on the screen: bytes j = first .. end - 1
// go to columns 0 to 79.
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

// What one drawing works with: the stream it decodes from, the screen it
// writes to, and the layout and Bit Mask it writes under.
struct Drawing {
    PictureStream& stream;
    PictureFile& file;
    VideoAdapter& video;
    const DrawLayout& layout;
    const ShownBytes shown;
    BitMaskRegister bit_mask;
};

// A row's bytes as a row path lays them out, with the room the decoder
// needs past the last.
using RowBytes = std::array<std::uint8_t, plane_count * row_decoded_line_bytes + decode_slack>;

// Takes `count` decoded bytes into `out`. Where the data end the decoder
// stops early, and the rest are the zeros it would yield one at a time.
void take_bytes(Drawing& drawing, std::uint8_t* out, std::int32_t count) {
    const auto wanted = static_cast<std::size_t>(count);
    const std::size_t taken = take_decoded_bytes(drawing.stream, drawing.file, out, wanted);
    if (taken < wanted) std::memset(out + taken, 0, wanted - taken);
}

// Most rows have no bytes off the screen to skip, and the call is left out.
void skip_bytes(Drawing& drawing, std::int32_t count) {
    if (count > 0) skip_decoded_bytes(drawing.stream, drawing.file, static_cast<std::uint64_t>(count));
}

// Writes the bytes of a plane-line that are on the screen, given `shown_bytes`
// with shown_bytes[j - shown.first] its byte j, in three stretches each under
// its mask: the left edge byte, the middle ones, the right edge byte; a
// plane-line of one byte is both edges at once.
void write_plane_line(Drawing& drawing, std::int32_t row, std::uint8_t plane, const std::uint8_t* shown_bytes) {
    const DrawLayout& layout = drawing.layout;
    const ShownBytes& shown = drawing.shown;
    VideoAdapter& video = drawing.video;
    BitMaskRegister& bit_mask = drawing.bit_mask;
    const auto write_bytes = [&](std::int32_t from, std::int32_t to) {
        from = std::max(from, shown.first);
        to = std::min(to, shown.end);
        if (from >= to) return;
        video.write_plane_bytes(plane,
                                static_cast<std::uint16_t>(row * screen_row_bytes + layout.first_column + from),
                                shown_bytes + (from - shown.first), static_cast<std::size_t>(to - from));
    };
    if (shown.plotted == 1) {
        bit_mask.set(video, layout.left_mask & layout.right_mask);
        write_bytes(0, 1);
        return;
    }
    // A stretch is written once the mask changes, so that stretches under
    // the same mask (both edges of a picture whose edges fall on byte
    // boundaries) go in one write.
    const std::uint8_t masks[3] = {layout.left_mask, 0xFF, layout.right_mask};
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

// Writes the four plane-lines of a row, given `shown_bytes` with plane p's
// byte shown.first at shown_bytes[p x stride].
void write_row(Drawing& drawing, std::int32_t row, const std::uint8_t* shown_bytes, std::int32_t stride) {
    for (std::uint8_t plane = 0; plane < plane_count; ++plane) {
        write_plane_line(drawing, row, plane, shown_bytes + plane * stride);
    }
}

void draw_planes_row_at_once(Drawing& drawing, std::int32_t row) {
    const DrawLayout& layout = drawing.layout;
    const ShownBytes& shown = drawing.shown;
    RowBytes bytes;
    take_bytes(drawing, bytes.data(), layout.row_bytes);
    write_row(drawing, row, bytes.data() + shown.first, shown.plotted + layout.pad_count);
}

void draw_planes_row_in_parts(Drawing& drawing, std::int32_t row) {
    const DrawLayout& layout = drawing.layout;
    const ShownBytes& shown = drawing.shown;
    RowBytes bytes;
    for (int plane = 0; plane < plane_count; ++plane) {
        skip_bytes(drawing, shown.first);
        take_bytes(drawing, bytes.data() + plane * screen_bytes, shown.end - shown.first);
        skip_bytes(drawing, shown.plotted - shown.end + layout.pad_count);
    }
    write_row(drawing, row, bytes.data(), screen_bytes);
}

// The packed bytes of the plane bytes on the screen, four to a plane byte,
// the others skipped. The line's last plane byte may be made by fewer than
// four, so the stretch is cut at the line's end.
void draw_packed_row(Drawing& drawing, std::int32_t row) {
    const DrawLayout& layout = drawing.layout;
    const ShownBytes& shown = drawing.shown;
    const std::int32_t first = std::min(4 * shown.first, layout.row_bytes);
    const std::int32_t end = std::min(4 * shown.end, layout.row_bytes);
    std::array<std::uint8_t, 4 * screen_bytes + decode_slack> packed;
    skip_bytes(drawing, first);
    take_bytes(drawing, packed.data(), end - first);
    skip_bytes(drawing, layout.row_bytes - end);
    RowBytes bytes;
    packed_to_planes(packed.data(), static_cast<std::size_t>(end - first), bytes.data(), screen_bytes);
    write_row(drawing, row, bytes.data(), screen_bytes);
}

// Draws the layout's rows with the stream standing `taken` file rows past
// the data's start, no more than the layout hides above the screen; gives
// the file rows it stands past when done.
std::int64_t draw_rows(PictureStream& stream, PictureFile& file, VideoAdapter& video, const DrawLayout& layout,
                       std::int64_t taken) {
    std::int32_t row = layout.first_row;
    std::int32_t rows_left = layout.row_count;
    if (row < 0 && rows_left > 0) {
        const std::int32_t hidden = std::min(rows_left, -row);
        skip_decoded_bytes(stream, file,
                           static_cast<std::uint64_t>(hidden - taken) * static_cast<std::uint64_t>(layout.row_bytes));
        taken = hidden;
        row += hidden;
        rows_left -= hidden;
    }

    Drawing drawing{stream, file, video, layout, shown_bytes(layout), {}};
    const bool whole_rows = drawing.shown.plotted + layout.pad_count <= row_decoded_line_bytes;
    const auto draw_row = layout.pixels == PixelLayout::packed ? draw_packed_row
                          : whole_rows                         ? draw_planes_row_at_once
                                                               : draw_planes_row_in_parts;
    // Every plane byte is written at most once in a drawing (rows go down,
    // each plane-line has columns of its own) onto a screen that starts at
    // colour 0, so once only zeros are left the rest of the drawing
    // would write 0 onto bytes that still hold 0.
    for (; rows_left > 0 && !only_zeros_remain(stream); ++row, --rows_left, ++taken) {
        draw_row(drawing, row);
    }
    return taken;
}

// The file rows above the view's first one.
std::int64_t rows_above(const DrawLayout& layout) {
    return layout.first_row < 0 ? std::min(layout.row_count, -layout.first_row) : 0;
}

}  // namespace

std::int64_t draw_picture(PictureStream& stream, PictureFile& file, VideoAdapter& video, PictureView view) {
    return draw_rows(stream, file, video, compute_draw_layout(PictureHeader(stream.read_buffer), view), 0);
}

RedrawResult redraw_picture(PictureStream& stream, PictureFile& file, VideoAdapter& video, PictureView view,
                            std::int64_t rows_taken) {
    const DrawLayout layout = compute_draw_layout(PictureHeader(stream.read_buffer), view);
    video.clear_screen();
    // A view further down than where the last drawing stopped goes on from
    // there (PgDn after PgDn): nothing is read twice.
    if (rows_taken < 0 || rows_above(layout) < rows_taken) {
        if (const Fault fault = read_data_again(file, stream)) return {fault, -1};
        rows_taken = 0;
    }
    rows_taken = draw_rows(stream, file, video, layout, rows_taken);
    if (stream.read_fault) return {stream.read_fault, -1};
    return {{}, rows_taken};
}

}  // namespace quillmar
