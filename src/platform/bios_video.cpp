// INT 10h in mode 10h. Text is drawn straight into the four planes, so the
// Map Mask, Bit Mask and latches stay as the program set them: it goes on
// writing the picture and the grid with them. The cells are laid out as in
// mode 10h whatever the mode byte says; the text screen of other modes is
// not emulated.
#include "platform/bios_video.h"

#include "platform/font_8x14.h"

namespace quillmar {

namespace {
constexpr int bytes_per_row = 80;
constexpr std::uint8_t attribute_xor = 0x80;
}  // namespace

Fault BiosVideo::set_mode(std::uint8_t mode) {
    if (current_mode_ == graphics_mode_10h && observer_ != nullptr) {
        observer_->leaving_graphics_mode(card_);
    }
    current_mode_ = mode;
    active_page_ = 0;
    cursor_ = {};
    if (mode != graphics_mode_10h) return {};
    card_.set_mode_10h();
    return observer_ != nullptr ? observer_->entered_graphics_mode(card_) : Fault{};
}

void BiosVideo::write_character(std::uint8_t character, std::uint8_t attribute) {
    draw_glyph(cursor_, character, attribute);
}

void BiosVideo::write_string(CursorPosition start, std::uint8_t attribute,
                             const std::uint8_t* text, std::uint16_t length) {
    // Wider than the cursor's bytes, so that running off the bottom row
    // cannot wrap round to the top of the screen.
    int row = start.row;
    int column = start.column;
    for (std::uint16_t i = 0; i < length; ++i) {
        switch (text[i]) {
        case '\n':
            ++row;
            break;
        case '\b':
            if (column > 0) --column;
            break;
        case '\r':
            column = 0;
            break;
        default:
            if (row < text_rows && column < text_columns) {
                draw_glyph({static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)},
                           text[i], attribute);
            }
            if (++column >= text_columns) {
                column = 0;
                ++row;
            }
            break;
        }
    }
}

void BiosVideo::draw_glyph(CursorPosition cell, std::uint8_t character, std::uint8_t attribute) {
    if (cell.row >= text_rows || cell.column >= text_columns) return;
    const Glyph8x14& glyph = font_8x14[character];
    const std::uint8_t colour = attribute & 0x0F;
    const bool combine = (attribute & attribute_xor) != 0;
    const std::size_t offset = static_cast<std::size_t>(cell.row) * cell_height * bytes_per_row + cell.column;
    // Each line of the glyph into the four planes, with what each plane
    // takes of it settled first: the grid is drawn again before every key,
    // 96 cells of it. Locals, not arrays, as every byte stored could
    // otherwise be taken to change them.
    std::uint8_t* const plane0 = card_.planes[0].data() + offset;
    std::uint8_t* const plane1 = card_.planes[1].data() + offset;
    std::uint8_t* const plane2 = card_.planes[2].data() + offset;
    std::uint8_t* const plane3 = card_.planes[3].data() + offset;
    const std::uint8_t in_plane0 = (colour & 1) != 0 ? 0xFF : 0x00;
    const std::uint8_t in_plane1 = (colour & 2) != 0 ? 0xFF : 0x00;
    const std::uint8_t in_plane2 = (colour & 4) != 0 ? 0xFF : 0x00;
    const std::uint8_t in_plane3 = (colour & 8) != 0 ? 0xFF : 0x00;
    if (combine) {
#pragma GCC unroll 14
        for (std::size_t y = 0; y < glyph.size(); ++y) {
            const std::uint8_t line = glyph[y];
            const std::size_t down = y * bytes_per_row;
            plane0[down] = static_cast<std::uint8_t>(plane0[down] ^ (line & in_plane0));
            plane1[down] = static_cast<std::uint8_t>(plane1[down] ^ (line & in_plane1));
            plane2[down] = static_cast<std::uint8_t>(plane2[down] ^ (line & in_plane2));
            plane3[down] = static_cast<std::uint8_t>(plane3[down] ^ (line & in_plane3));
        }
        return;
    }
#pragma GCC unroll 14
    for (std::size_t y = 0; y < glyph.size(); ++y) {
        const std::uint8_t line = glyph[y];
        const std::size_t down = y * bytes_per_row;
        plane0[down] = static_cast<std::uint8_t>(line & in_plane0);
        plane1[down] = static_cast<std::uint8_t>(line & in_plane1);
        plane2[down] = static_cast<std::uint8_t>(line & in_plane2);
        plane3[down] = static_cast<std::uint8_t>(line & in_plane3);
    }
}

}  // namespace quillmar
