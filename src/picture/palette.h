// The picture's colour map and the EGA palette registers: loading the 16
// entries into `palette_table` and the registers, and saving them back into
// the file's header in place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "picture/palette_value.h"
#include "picture/picture_file.h"
#include "picture/picture_header.h"
#include "picture/picture_stream.h"
#include "machine/fault.h"
#include "machine/rgb.h"

namespace quillmar {

struct ColormapEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(ColormapEntry, ColormapEntry) = default;
};

// Only the top two bits of each byte count: bit 6 is the low-intensity bit of
// that component, bit 7 the high one. The register bits of each component's
// four levels are worked out once, at compile time: a batch converts 16
// entries of every picture it reads.
inline constexpr std::array<std::array<PaletteValue, 4>, 3> level_register_bits = [] {
    constexpr int low_bits[3] = {5, 4, 3};    // r g b
    constexpr int high_bits[3] = {2, 1, 0};   // R G B
    std::array<std::array<PaletteValue, 4>, 3> table{};
    for (std::size_t component = 0; component < 3; ++component) {
        for (unsigned level = 0; level < 4; ++level) {
            table[component][level] = static_cast<PaletteValue>(((level & 1) << low_bits[component]) |
                                                                 ((level >> 1) << high_bits[component]));
        }
    }
    return table;
}();

constexpr PaletteValue colormap_to_palette(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<PaletteValue>(level_register_bits[0][red >> 6] | level_register_bits[1][green >> 6] |
                                     level_register_bits[2][blue >> 6]);
}

// Each component is written at the level the EGA shows it (palette_rgb),
// 55h for the low bit and AAh for the high one, as every other reader of the
// file takes the bytes; the top two bits are the ones colormap_to_palette
// reads back. The 64 register values' entries are made once, at compile time.
inline constexpr std::array<ColormapEntry, 64> register_colormap_entries = [] {
    std::array<ColormapEntry, 64> table{};
    for (unsigned value = 0; value < table.size(); ++value) {
        const Rgb shown = palette_rgb(static_cast<std::uint8_t>(value));
        table[value] = {shown.red, shown.green, shown.blue};
    }
    return table;
}();

constexpr ColormapEntry palette_to_colormap(PaletteValue value) { return register_colormap_entries[value & 0x3F]; }

// The byte saved for one component: the file's own byte while its level
// (its top two bits) is the one edited, so that colours nobody touched keep
// their exact shade for every other reader; else the edited level's byte.
constexpr std::uint8_t saved_component(std::uint8_t in_file, std::uint8_t edited) {
    return (in_file & 0xC0) == (edited & 0xC0) ? in_file : edited;
}

// The 48 bytes the save writes for `palette_table` over `colormap`, the
// colour map the file holds: each byte as saved_component makes it. The save
// and a batch's count of what a save would change both take them from here.
// Each register's levels are copied as four bytes, the fourth written over
// by the next register's, and the bytes then kept or replaced in a loop over
// the 48 alike that the compiler does 16 at a time: a batch works them out
// for every picture.
inline std::array<std::uint8_t, colormap_size> saved_colormap(const PaletteTable& palette_table,
                                                              const std::uint8_t* colormap) {
    static constexpr std::array<std::array<std::uint8_t, 4>, 64> levels = [] {
        std::array<std::array<std::uint8_t, 4>, 64> table{};
        for (std::size_t value = 0; value < table.size(); ++value) {
            const ColormapEntry entry = register_colormap_entries[value];
            table[value] = {entry.red, entry.green, entry.blue, 0};
        }
        return table;
    }();
    std::array<std::uint8_t, colormap_size> saved;
    for (std::size_t i = 0; i + 1 < colormap_entries; ++i) {
        std::memcpy(saved.data() + 3 * i, levels[palette_table[i] & 0x3F].data(), 4);
    }
    std::memcpy(saved.data() + colormap_size - 3, levels[palette_table[colormap_entries - 1] & 0x3F].data(), 3);
    for (std::size_t i = 0; i < colormap_size; ++i) saved[i] = saved_component(colormap[i], saved[i]);
    return saved;
}

// Fills `palette_table` from the header's Colormap.
void read_palette_table(const PictureHeader& header, PaletteTable& palette_table);

// True when all 48 bytes of the Colormap are 0: the file carries no palette
// (version 3 of the format has none), rather than 16 black colours.
bool has_no_palette(const PictureHeader& header);

// Writes `palette_table` into bytes 16 to 63 of the file in one write, each
// byte as saved_component makes it from the header in memory, brings them to
// the disk, and then into the header in memory. Nothing is written into a
// file that may not be written, that another editor holds, or that is no
// longer the file that was read (changed_since_read). Gives the first fault;
// a write that lands only part of the 48 bytes is one. A write that stops
// part way leaves no mix of two palettes behind: the bytes it landed are
// put back as the header in memory has them and brought to the disk, and
// when that fails too the fault says which bytes hold part of the new one.
//
// Once saved, the file's new size and time are taken as what the next save
// checks against, unless the caller says it closes the file right after.
enum class AfterSave { next_save_checks, file_closes };
Fault write_back_palette(const PaletteTable& palette_table, ReadBuffer& read_buffer, PictureFile& file,
                         AfterSave after = AfterSave::next_save_checks);

}  // namespace quillmar
