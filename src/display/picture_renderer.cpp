#include "display/picture_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "display/draw_layout.h"
#include "display/packed_pixels.h"
#include "picture/picture_header.h"
#include "picture/run_decoder.h"

namespace quillmar {

namespace {

// Rows whose four plane-lines take at most this many bytes each (every
// picture up to 1,024 pixels wide) are decoded in one go, the bytes off the
// screen with them; longer rows are decoded in parts, their bytes off the
// screen skipped.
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

// Writes the bytes of a plane-line that are on the screen, given `bytes`
// with bytes[j - origin] its byte j, in three stretches each under its mask:
// the left edge byte, the middle ones, the right edge byte; a plane-line of
// one byte is both edges at once. Only bytes j up to first + `decoded` - 1
// were decoded; the rest are zeros, which onto colour 0 change nothing.
void write_plane_line(Drawing& drawing, std::int32_t row, std::uint8_t plane, const std::uint8_t* bytes,
                      std::int32_t origin, std::int32_t decoded) {
    const DrawLayout& layout = drawing.layout;
    const ShownBytes& shown = drawing.shown;
    VideoAdapter& video = drawing.video;
    BitMaskRegister& bit_mask = drawing.bit_mask;
    const std::int32_t written_end = std::min(shown.end, shown.first + decoded);
    const auto write_bytes = [&](std::int32_t from, std::int32_t to) {
        from = std::max(from, shown.first);
        to = std::min(to, written_end);
        if (from >= to) return;
        video.write_plane_bytes(plane,
                                static_cast<std::uint16_t>(row * screen_row_bytes + layout.first_column + from),
                                bytes + (from - origin), static_cast<std::size_t>(to - from));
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

// Writes the four plane-lines of a row, plane p's byte j at
// bytes[p x stride + j - origin]; `decoded[p]` as for write_plane_line.
void write_row(Drawing& drawing, std::int32_t row, const std::uint8_t* bytes, std::int32_t stride,
               std::int32_t origin, const std::int32_t (&decoded)[plane_count]) {
    for (std::uint8_t plane = 0; plane < plane_count; ++plane) {
        write_plane_line(drawing, row, plane, bytes + plane * stride, origin, decoded[plane]);
    }
}

// The plane bytes of each plane that `count` packed bytes fill.
std::int32_t unpacked(std::size_t count) { return static_cast<std::int32_t>(plane_bytes_of_packed(count)); }

// A whole row decoded in one go, the bytes off the screen with it.
void draw_row_at_once(Drawing& drawing, std::int32_t row) {
    const DrawLayout& layout = drawing.layout;
    const ShownBytes& shown = drawing.shown;
    const std::int32_t line_bytes = shown.plotted + layout.pad_count;
    std::array<std::uint8_t, plane_count * row_decoded_line_bytes + decode_slack> bytes;
    std::int32_t decoded[plane_count];
    // Fewer come back only when the rest are zeros.
    if (layout.pixels == PixelLayout::packed) {
        std::array<std::uint8_t, plane_count * row_decoded_line_bytes + decode_slack> packed;
        const std::size_t taken =
            take_decoded_bytes(drawing.stream, drawing.file, packed.data(), static_cast<std::size_t>(layout.row_bytes));
        packed_to_planes(packed.data(), taken, bytes.data(), static_cast<std::size_t>(line_bytes));
        for (std::int32_t& plane_decoded : decoded) plane_decoded = unpacked(taken) - shown.first;
    } else {
        const auto taken = static_cast<std::int32_t>(
            take_decoded_bytes(drawing.stream, drawing.file, bytes.data(), static_cast<std::size_t>(layout.row_bytes)));
        for (int plane = 0; plane < plane_count; ++plane) decoded[plane] = taken - plane * line_bytes - shown.first;
    }
    write_row(drawing, row, bytes.data(), line_bytes, 0, decoded);
}

// A row of long lines, its bytes off the screen skipped: in the planes
// layout plane-line by plane-line; in the packed one the packed bytes of the
// plane bytes on the screen, four to a plane byte.
void draw_row_in_parts(Drawing& drawing, std::int32_t row) {
    const DrawLayout& layout = drawing.layout;
    const ShownBytes& shown = drawing.shown;
    PictureStream& stream = drawing.stream;
    PictureFile& file = drawing.file;
    constexpr std::int32_t screen_bytes = screen_last_column + 1;
    std::array<std::uint8_t, plane_count * screen_bytes + decode_slack> bytes;
    std::int32_t decoded[plane_count];
    if (layout.pixels == PixelLayout::packed) {
        const std::int32_t first = std::min(4 * shown.first, layout.row_bytes);
        const std::int32_t end = std::min(4 * shown.end, layout.row_bytes);
        std::array<std::uint8_t, plane_count * screen_bytes + decode_slack> packed;
        skip_decoded_bytes(stream, file, static_cast<std::uint64_t>(first));
        const std::size_t taken =
            take_decoded_bytes(stream, file, packed.data(), static_cast<std::size_t>(end - first));
        skip_decoded_bytes(stream, file, static_cast<std::uint64_t>(layout.row_bytes - end));
        packed_to_planes(packed.data(), taken, bytes.data(), screen_bytes);
        for (std::int32_t& plane_decoded : decoded) plane_decoded = unpacked(taken);
    } else {
        for (int plane = 0; plane < plane_count; ++plane) {
            skip_decoded_bytes(stream, file, static_cast<std::uint64_t>(shown.first));
            decoded[plane] = static_cast<std::int32_t>(take_decoded_bytes(
                stream, file, bytes.data() + plane * screen_bytes, static_cast<std::size_t>(shown.end - shown.first)));
            skip_decoded_bytes(stream, file,
                               static_cast<std::uint64_t>(shown.plotted - shown.end + layout.pad_count));
        }
    }
    write_row(drawing, row, bytes.data(), screen_bytes, shown.first, decoded);
}

}  // namespace

void draw_picture(PictureStream& stream, PictureFile& file, VideoAdapter& video) {
    const DrawLayout layout = compute_draw_layout(PictureHeader(stream.read_buffer));

    std::int32_t row = layout.first_row;
    std::int32_t rows_left = layout.row_count;
    if (row < 0 && rows_left > 0) {
        const std::int32_t hidden = std::min(rows_left, -row);
        skip_decoded_bytes(stream, file,
                           static_cast<std::uint64_t>(hidden) * static_cast<std::uint64_t>(layout.row_bytes));
        row += hidden;
        rows_left -= hidden;
    }

    Drawing drawing{stream, file, video, layout, shown_bytes(layout), {}};
    const bool whole_rows = drawing.shown.plotted + layout.pad_count <= row_decoded_line_bytes;
    // Every plane byte is written at most once in a drawing (rows go down,
    // each plane-line has columns of its own) onto a screen that starts at
    // colour 0, so once only zero bytes are left the rest of the drawing
    // would write 0 onto bytes that still hold 0.
    for (; rows_left > 0 && !only_zeros_remain(stream); ++row, --rows_left) {
        if (whole_rows) {
            draw_row_at_once(drawing, row);
        } else {
            draw_row_in_parts(drawing, row);
        }
    }
}

}  // namespace quillmar
