// The EGA card: four 64 KiB bit planes at segment A000h, the Sequencer's Map
// Mask, the Graphics Controller with its four latches, and the Attribute
// Controller's palette. Models what mode 10h needs: write modes 0 to 2 with
// set/reset, rotation, the logical function and the Bit Mask, read modes 0
// and 1 with latches loaded by every CPU read, and the palette registers
// behind the address/data flip-flop. No CRT timing, no text modes, no
// panning. Nothing here knows about windows or RGB.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/display_memory.h"

namespace quillmar {

// I/O ports the card answers.
inline constexpr std::uint16_t attribute_port = 0x3C0;        // index and data, by flip-flop
inline constexpr std::uint16_t sequencer_index_port = 0x3C4;
inline constexpr std::uint16_t sequencer_data_port = 0x3C5;
inline constexpr std::uint16_t graphics_index_port = 0x3CE;
inline constexpr std::uint16_t graphics_data_port = 0x3CF;
inline constexpr std::uint16_t input_status_1_port = 0x3DA;   // reading it resets the flip-flop

// Register indices, as written to the index ports.
inline constexpr std::uint8_t sequencer_map_mask = 2;

enum GraphicsIndex : std::uint8_t {
    graphics_set_reset = 0,
    graphics_enable_set_reset = 1,
    graphics_color_compare = 2,
    graphics_data_rotate = 3,
    graphics_read_map_select = 4,
    graphics_mode = 5,
    graphics_miscellaneous = 6,
    graphics_color_dont_care = 7,
    graphics_bit_mask = 8,
};

enum AttributeIndex : std::uint8_t {
    attribute_mode_control = 0x10,
    attribute_overscan = 0x11,
    attribute_color_plane_enable = 0x12,
    attribute_horizontal_pan = 0x13,
};

// Bit 5 of the Attribute Controller's address: Palette Address Source.
inline constexpr std::uint8_t palette_address_source = 0x20;

// Sequencer (3C4h/3C5h).
struct Sequencer {
    std::uint8_t index = 0;
    // Map Mask (index 2): bit p set lets CPU writes reach plane p.
    std::uint8_t map_mask = 0x0F;
    friend constexpr bool operator==(const Sequencer&, const Sequencer&) = default;
};

// Graphics Controller (3CEh/3CFh).
struct GraphicsController {
    std::uint8_t index = 0;
    std::uint8_t set_reset = 0;          // index 0: value written to planes enabled below
    std::uint8_t enable_set_reset = 0;   // index 1: planes that take set/reset instead of data
    std::uint8_t color_compare = 0;      // index 2: read mode 1 only
    std::uint8_t data_rotate = 0;        // index 3: bits 0-2 rotation, bits 3-4 function
    std::uint8_t read_map_select = 0;    // index 4: plane a CPU read returns
    std::uint8_t mode = 0;               // index 5: bits 0-1 write mode, bit 3 read mode
    std::uint8_t miscellaneous = 0x05;   // index 6: memory map A000h, graphics
    std::uint8_t color_dont_care = 0x0F; // index 7: read mode 1 only
    std::uint8_t bit_mask = 0xFF;        // index 8: 1 = bit from the CPU, 0 = bit from the latch
    friend constexpr bool operator==(const GraphicsController&, const GraphicsController&) = default;
};

// Attribute Controller (3C0h).
struct AttributeController {
    // false: the next write to 3C0h is an index; true: it is data.
    bool flip_flop_data = false;
    // Bits 0-4 select the register; bit 5 is Palette Address Source: while it
    // is clear the CPU owns the palette and the screen shows no picture.
    std::uint8_t address = palette_address_source;
    std::array<std::uint8_t, 16> palette{};  // indices 0-15, 6-bit rgbRGB values
    std::uint8_t mode_control = 0x01;        // index 10h: graphics
    std::uint8_t overscan = 0;               // index 11h
    std::uint8_t color_plane_enable = 0x0F;  // index 12h
    std::uint8_t horizontal_pan = 0;         // index 13h
    friend constexpr bool operator==(const AttributeController&, const AttributeController&) = default;
};

// The palette a mode 10h set loads (rgbRGB values for colours 0 to 15).
inline constexpr std::array<std::uint8_t, 16> default_ega_palette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

struct EgaCard {
    // Written only through its stores, which keep the chunky screen beside
    // the planes.
    DisplayMemory planes;
    std::array<std::uint8_t, plane_count> latches{};
    Sequencer sequencer;
    GraphicsController graphics;
    AttributeController attribute;
    bool in_retrace = false;  // Input Status 1 as last read

    void out(std::uint16_t port, std::uint8_t value);
    // A 16-bit OUT: the low byte to `port`, then the high byte to `port` + 1,
    // as an index and its register's value are written together.
    void out_word(std::uint16_t port, std::uint16_t value);
    std::uint8_t in(std::uint16_t port);

    // CPU access to A000h:offset. A read loads all four latches.
    std::uint8_t read_memory(std::uint16_t offset);
    void write_memory(std::uint16_t offset, std::uint8_t data);
    // For each of `count` bytes in turn, at offsets counting up from `offset`
    // (wrapping at 64 KiB): a read that loads the latches, then a write of the
    // byte. The planes and latches end as that loop of accesses leaves them.
    void read_then_write_memory(std::uint16_t offset, const std::uint8_t* data, std::size_t count);

    // What a BIOS mode 10h set does to the card: memory cleared, registers
    // and palette at their mode defaults, the flip-flop at index.
    void set_mode_10h();

    // The screen shows the picture only while Palette Address Source is set.
    bool display_enabled() const { return (attribute.address & palette_address_source) != 0; }

    // Colour number 0-15 of the pixel at (x, y) of the 640x350 screen.
    std::uint8_t pixel_colour(int x, int y) const;

private:
    void write_sequencer_register(std::uint8_t value);
    void write_graphics_register(std::uint8_t value);
    void write_attribute_register(std::uint8_t value);
};

}  // namespace quillmar
