// INT 10h in mode 10h. Text is drawn straight into the four planes, so the
// Map Mask, Bit Mask and latches stay as the program set them: it goes on
// writing the picture and the grid with them. The cells are laid out as in
// mode 10h whatever the mode byte says; the text screen of other modes is
// not emulated.
#include "machine/bios_video.h"

#include "machine/font_8x14.h"

namespace quillmar {

namespace {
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
    const auto offset = static_cast<std::uint16_t>(cell.row * cell_height * screen_row_bytes + cell.column);
    PutGlyph& shown = put_glyphs_[cell.row * text_columns + cell.column];
    if ((attribute & attribute_xor) != 0) {
        card_.planes.xor_pixels(offset, glyph, colour);
        shown.known = false;
        return;
    }
    // Writing the same bytes again would change nothing.
    if (shown.known && shown.character == character && shown.attribute == attribute &&
        shown.other_writes == card_.planes.other_writes()) {
        return;
    }
    card_.planes.put_pixels(offset, glyph, colour);
    shown = {true, character, attribute, card_.planes.other_writes()};
}

}  // namespace quillmar
