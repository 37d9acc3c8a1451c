#include "display/palette_loading.h"

#include <cstdint>

namespace quillmar {

void program_palette(const PaletteTable& palette_table, VideoAdapter& video) {
    for (std::size_t i = 0; i < colormap_entries; ++i) {
        video.set_palette_register(static_cast<std::uint8_t>(i), palette_table[i]);
    }
}

void load_palette(const PictureHeader& header, PaletteTable& palette_table, VideoAdapter& video) {
    read_palette_table(header, palette_table);
    program_palette(palette_table, video);
}

}  // namespace quillmar
