// The EGA's port decoding, its CPU access to display memory through the
// latches, and its mode 10h defaults. The EGA's registers are write-only:
// only Input Status 1 reads back.
#include "machine/ega_card.h"

#include <cassert>

namespace quillmar {

namespace {

// Input Status 1 bit 0 (display disabled) and bit 3 (vertical retrace).
constexpr std::uint8_t status_retrace = 0x09;

constexpr std::uint8_t rotate_right(std::uint8_t data, int count) {
    return static_cast<std::uint8_t>((data >> count) | (data << ((8 - count) & 7)));
}

constexpr std::uint8_t expand_bit(std::uint8_t bits, int plane) {
    return ((bits >> plane) & 1) != 0 ? 0xFF : 0x00;
}

}  // namespace

void EgaCard::out(std::uint16_t port, std::uint8_t value) {
    switch (port) {
    case sequencer_index_port:
        sequencer.index = value & 0x07;
        break;
    case sequencer_data_port:
        write_sequencer_register(value);
        break;
    case graphics_index_port:
        graphics.index = value & 0x0F;
        break;
    case graphics_data_port:
        write_graphics_register(value);
        break;
    case attribute_port:
        if (!attribute.flip_flop_data) {
            attribute.address = value & 0x3F;
        } else {
            write_attribute_register(value);
        }
        attribute.flip_flop_data = !attribute.flip_flop_data;
        break;
    default:
        break;
    }
}

void EgaCard::out_word(std::uint16_t port, std::uint16_t value) {
    const auto low = static_cast<std::uint8_t>(value);
    const auto high = static_cast<std::uint8_t>(value >> 8);
    // The pairs the program writes this way are decoded at once.
    switch (port) {
    case sequencer_index_port:
        sequencer.index = low & 0x07;
        write_sequencer_register(high);
        break;
    case graphics_index_port:
        graphics.index = low & 0x0F;
        write_graphics_register(high);
        break;
    default:
        out(port, low);
        out(static_cast<std::uint16_t>(port + 1), high);
        break;
    }
}

void EgaCard::write_sequencer_register(std::uint8_t value) {
    if (sequencer.index == sequencer_map_mask) sequencer.map_mask = value & 0x0F;
}

void EgaCard::write_graphics_register(std::uint8_t value) {
    switch (graphics.index) {
    case graphics_set_reset: graphics.set_reset = value & 0x0F; break;
    case graphics_enable_set_reset: graphics.enable_set_reset = value & 0x0F; break;
    case graphics_color_compare: graphics.color_compare = value & 0x0F; break;
    case graphics_data_rotate: graphics.data_rotate = value & 0x1F; break;
    case graphics_read_map_select: graphics.read_map_select = value & 0x03; break;
    case graphics_mode: graphics.mode = value & 0x3F; break;
    case graphics_miscellaneous: graphics.miscellaneous = value & 0x0F; break;
    case graphics_color_dont_care: graphics.color_dont_care = value & 0x0F; break;
    case graphics_bit_mask: graphics.bit_mask = value; break;
    default: break;
    }
}

void EgaCard::write_attribute_register(std::uint8_t value) {
    const std::uint8_t index = attribute.address & 0x1F;
    if (index < attribute.palette.size()) {
        attribute.palette[index] = value & 0x3F;
        return;
    }
    switch (index) {
    case attribute_mode_control: attribute.mode_control = value; break;
    case attribute_overscan: attribute.overscan = value & 0x3F; break;
    case attribute_color_plane_enable: attribute.color_plane_enable = value & 0x3F; break;
    case attribute_horizontal_pan: attribute.horizontal_pan = value & 0x0F; break;
    default: break;
    }
}

std::uint8_t EgaCard::in(std::uint16_t port) {
    if (port != input_status_1_port) return 0xFF;
    attribute.flip_flop_data = false;
    // There is no beam to follow: successive reads alternate between active
    // display and vertical retrace, so a wait for either edge ends at once.
    in_retrace = !in_retrace;
    return in_retrace ? status_retrace : 0x00;
}

std::uint8_t EgaCard::read_memory(std::uint16_t offset) {
    for (int p = 0; p < plane_count; ++p) latches[p] = planes[p][offset];
    if ((graphics.mode & 0x08) == 0) return latches[graphics.read_map_select & 0x03];

    // Read mode 1: a bit is 1 where every plane not excluded by Color Don't
    // Care matches its bit of Color Compare.
    std::uint8_t matches = 0xFF;
    for (int p = 0; p < plane_count; ++p) {
        if (((graphics.color_dont_care >> p) & 1) == 0) continue;
        matches &= static_cast<std::uint8_t>(~(latches[p] ^ expand_bit(graphics.color_compare, p)));
    }
    return matches;
}

void EgaCard::write_memory(std::uint16_t offset, std::uint8_t data) {
    const int write_mode = graphics.mode & 0x03;
    if (write_mode == 3) return;  // the EGA has write modes 0 to 2 only
    const int rotation = graphics.data_rotate & 0x07;
    const int function = (graphics.data_rotate >> 3) & 0x03;
    const std::uint8_t rotated = rotate_right(data, rotation);

    for (int p = 0; p < plane_count; ++p) {
        if (((sequencer.map_mask >> p) & 1) == 0) continue;
        const std::uint8_t latch = latches[p];
        if (write_mode == 1) {
            planes.store(p, offset, latch);
            continue;
        }

        std::uint8_t value;
        if (write_mode == 2) {
            value = expand_bit(data, p);
        } else if (((graphics.enable_set_reset >> p) & 1) != 0) {
            value = expand_bit(graphics.set_reset, p);
        } else {
            value = rotated;
        }
        switch (function) {
        case 1: value &= latch; break;
        case 2: value |= latch; break;
        case 3: value ^= latch; break;
        default: break;
        }
        planes.store(p, offset, static_cast<std::uint8_t>((value & graphics.bit_mask) |
                                                          (latch & ~graphics.bit_mask)));
    }
}

void EgaCard::read_then_write_memory(std::uint16_t offset, const std::uint8_t* data, std::size_t count) {
    // Write mode 0 with neither rotation, logical function nor set/reset on
    // the planes written: each byte lands as it is under the Bit Mask, which
    // takes the other bits from the latches, and so from the byte's own old
    // value. The picture is drawn this way, so then the run is one copy per
    // plane written.
    const bool plain = (graphics.mode & 0x03) == 0 && graphics.data_rotate == 0 &&
                       (graphics.enable_set_reset & sequencer.map_mask) == 0;
    if (!plain || offset + count > plane_size) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto at = static_cast<std::uint16_t>(offset + i);
            (void)read_memory(at);
            write_memory(at, data[i]);
        }
        return;
    }
    if (count == 0) return;
    const std::size_t last = offset + count - 1;
    for (int p = 0; p < plane_count; ++p) latches[p] = planes[p][last];
    for (int p = 0; p < plane_count; ++p) {
        if (((sequencer.map_mask >> p) & 1) != 0) planes.store_run(p, offset, data, count, graphics.bit_mask);
    }
}

void EgaCard::set_mode_10h() {
    planes.clear();
    latches.fill(0);
    sequencer = {};
    graphics = {};
    attribute = {};
    attribute.palette = default_ega_palette;
}

std::uint8_t EgaCard::pixel_colour(int x, int y) const {
    assert(x >= 0 && x < screen_width && y >= 0 && y < screen_height);
    const std::size_t offset = static_cast<std::size_t>(y) * screen_row_bytes + static_cast<std::size_t>(x / 8);
    const int bit = 7 - x % 8;
    std::uint8_t colour = 0;
    for (int p = 0; p < plane_count; ++p) {
        colour |= static_cast<std::uint8_t>(((planes[p][offset] >> bit) & 1) << p);
    }
    return colour & attribute.color_plane_enable & 0x0F;
}

}  // namespace quillmar
