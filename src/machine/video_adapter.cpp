/*
 * Carries out drawing, text and mode requests as EGA port writes, display memory accesses and BIOS
 * video calls. It keeps no copy of the register state, which stays in the card and the BIOS it
 * refers to, so both must outlive it. A masked drawing sets the Bit Mask first and then writes
 * plane bytes; both masks stay as left until another call changes them. The mode saved on entering
 * the picture mode is what the restoring call needs at the end.
 */
#include "machine/video_adapter.h"

#include "machine/screen_size.h"

namespace quillmar {

namespace {
// An index and its register's value in one 16-bit OUT: the index in the low byte.
constexpr std::uint16_t indexed(std::uint8_t index, std::uint8_t value) {
    // Index 08h with value FFh gives FF08h.
    return static_cast<std::uint16_t>(index | value << 8);
}

}  // namespace

Fault VideoAdapter::enter_picture_mode(std::uint8_t& saved_video_mode) {
    bios_.select_page(0);
    saved_video_mode = bios_.current_mode();
    const Fault fault = bios_.set_mode(graphics_mode_10h);
    // Runs even when the mode set failed; the fault is returned afterwards.
    reset_write_registers();
    return fault;
}

void VideoAdapter::reset_write_registers() {
    card_.out_word(graphics_index_port, indexed(graphics_mode, 0x00));
    card_.out_word(graphics_index_port, indexed(graphics_bit_mask, 0xFF));
    card_.out_word(sequencer_index_port, indexed(sequencer_map_mask, 0xFF));
}

void VideoAdapter::restore_video_mode(std::uint8_t saved_video_mode) {
    // Only the set mode itself can fail, and only when entering mode 10h.
    (void)bios_.set_mode(saved_video_mode);
    bios_.select_page(0);
}

void VideoAdapter::clear_screen() {
    // The Bit Mask must be FFh here, or protected bits would be written back from the latches and
    // old pixels would survive.
    reset_write_registers();
    // All four planes at once, a row at a time.
    card_.out_word(sequencer_index_port, indexed(sequencer_map_mask, 0x0F));
    static constexpr std::uint8_t zeros[screen_width / 8] = {};
    for (int row = 0; row < screen_height; ++row) {
        card_.read_then_write_memory(static_cast<std::uint16_t>(row * sizeof zeros), zeros, sizeof zeros);
    }
}

std::uint8_t VideoAdapter::pixel_colour(int x, int y) {
    // Eight pixels share a byte, the leftmost in its top bit: (13, 2) is offset 2 * 80 + 1 = 161,
    // bit 04h.
    const auto offset = static_cast<std::uint16_t>(y * (screen_width / 8) + x / 8);
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    std::uint8_t colour = 0;
    for (std::uint8_t plane = 0; plane < 4; ++plane) {
        card_.out_word(graphics_index_port, indexed(graphics_read_map_select, plane));
        // Plane n supplies bit n of the colour, so a pixel set in planes 0 and 2 is colour 5.
        if ((card_.read_memory(offset) & bit) != 0) colour = static_cast<std::uint8_t>(colour | 1u << plane);
    }
    card_.out_word(graphics_index_port, indexed(graphics_read_map_select, 0));
    return colour;
}

void VideoAdapter::set_bit_mask(std::uint8_t mask) {
    card_.out_word(graphics_index_port, indexed(graphics_bit_mask, mask));
}

void VideoAdapter::write_plane_byte(std::uint8_t plane, std::uint16_t offset, std::uint8_t data) {
    write_plane_bytes(plane, offset, &data, 1);
}

void VideoAdapter::write_plane_bytes(std::uint8_t plane, std::uint16_t offset, const std::uint8_t* data,
                                     std::size_t count) {
    card_.out_word(sequencer_index_port, indexed(sequencer_map_mask, static_cast<std::uint8_t>(1u << plane)));
    // Each read loads the latches, which supply the bits the Bit Mask protects.
    card_.read_then_write_memory(offset, data, count);
}

// Reading Input Status 1 resets the flip-flop, so that the next write to the attribute port is
// taken as an index and the one after it as data.
void VideoAdapter::set_palette_register(std::uint8_t index, std::uint8_t value) {
    (void)card_.in(input_status_1_port);
    card_.out(attribute_port, index);
    card_.out(attribute_port, value);
    (void)card_.in(input_status_1_port);
    card_.out(attribute_port, palette_address_source);
}

void VideoAdapter::write_label(std::uint8_t row, std::uint8_t column, std::uint8_t colour,
                               const std::uint8_t* text, std::uint16_t length) {
    bios_.write_string({row, column}, colour, text, length);
}

void VideoAdapter::set_cursor(std::uint8_t row, std::uint8_t column) {
    bios_.set_cursor({row, column});
}

CursorPosition VideoAdapter::get_cursor() const { return bios_.get_cursor(); }

void VideoAdapter::write_cell(std::uint8_t character, std::uint8_t attribute) {
    bios_.write_character(character, attribute);
}

}  // namespace quillmar
