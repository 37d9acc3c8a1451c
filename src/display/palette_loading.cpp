/*
 * Fills the caller's palette table from the header, or from default_ega_palette when the header
 * has none, and copies it entry by entry into the palette registers.
 */
#include "display/palette_loading.h"

#include <cstdint>

#include "machine/ega_card.h"

namespace quillmar {

void program_palette(const PaletteTable& palette_table, VideoAdapter& video) {
    for (std::size_t i = 0; i < colormap_entries; ++i) {
        video.set_palette_register(static_cast<std::uint8_t>(i), palette_table[i]);
    }
}

bool load_palette(const PictureHeader& header, PaletteTable& palette_table, VideoAdapter& video) {
    const bool no_palette = has_no_palette(header);
    if (no_palette) {
        palette_table = default_ega_palette;
    } else {
        read_palette_table(header, palette_table);
    }
    // Runs after either branch, so the registers match the table handed back.
    program_palette(palette_table, video);
    return no_palette;
}

}  // namespace quillmar
