// The display operations the program uses, on the EGA's registers, its
// memory at A000h and the BIOS video service.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/bios_video.h"
#include "machine/ega_card.h"
#include "machine/fault.h"

namespace quillmar {

class VideoAdapter {
public:
    VideoAdapter(EgaCard& card, BiosVideo& bios) : card_(card), bios_(bios) {}

    // Page 0, the current mode into `saved_video_mode`, mode 10h, write
    // registers reset. A fault means the screen cannot be shown (a window
    // that fails to open reports so later, as the front end's screen_fault).
    Fault enter_picture_mode(std::uint8_t& saved_video_mode);
    // Write mode 0, Bit Mask FFh, Map Mask FFh.
    void reset_write_registers();
    // The saved mode again, then page 0.
    void restore_video_mode(std::uint8_t saved_video_mode);

    // Every pixel colour 0, as the mode's start leaves the screen, for a
    // drawing of another part of the picture; write registers reset.
    void clear_screen();
    // The colour number, 0 to 15, of screen pixel (x, y), read plane by
    // plane through Read Map Select.
    std::uint8_t pixel_colour(int x, int y);

    void set_bit_mask(std::uint8_t mask);
    // Selects the plane in the Map Mask, loads the latches with a read, writes.
    void write_plane_byte(std::uint8_t plane, std::uint16_t offset, std::uint8_t data);
    // write_plane_byte for each of `count` bytes in turn, at consecutive
    // offsets. The plane is selected once: selecting it again before every
    // byte would write the Map Mask with the value it already holds.
    void write_plane_bytes(std::uint8_t plane, std::uint16_t offset, const std::uint8_t* data,
                           std::size_t count);
    // Through the Attribute Controller's flip-flop; the screen is blank from
    // the index write until Palette Address Source is set again.
    void set_palette_register(std::uint8_t index, std::uint8_t value);

    void write_label(std::uint8_t row, std::uint8_t column, std::uint8_t colour,
                     const std::uint8_t* text, std::uint16_t length);
    void set_cursor(std::uint8_t row, std::uint8_t column);
    CursorPosition get_cursor() const;
    void write_cell(std::uint8_t character, std::uint8_t attribute);

private:
    EgaCard& card_;
    BiosVideo& bios_;
};

}  // namespace quillmar
