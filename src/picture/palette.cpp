#include "picture/palette.h"

namespace quillmar {

void load_palette(const PictureHeader& header, PaletteTable& palette_table, VideoAdapter& video) {
    const std::uint8_t* colormap = header.Colormap();
    for (std::size_t i = 0; i < colormap_entries; ++i) {
        const std::uint8_t* entry = colormap + 3 * i;
        palette_table[i] = colormap_to_palette(entry[0], entry[1], entry[2]);
        video.set_palette_register(static_cast<std::uint8_t>(i), palette_table[i]);
    }
}

Fault write_back_palette(const PaletteTable& palette_table, ReadBuffer& read_buffer, PictureFile& file) {
    std::uint8_t* colormap = read_buffer.data() + colormap_offset;
    for (std::size_t i = 0; i < colormap_entries; ++i) {
        const ColormapEntry entry = palette_to_colormap(palette_table[i]);
        std::uint8_t* bytes = colormap + 3 * i;
        bytes[0] = saved_component(bytes[0], entry.red);
        bytes[1] = saved_component(bytes[1], entry.green);
        bytes[2] = saved_component(bytes[2], entry.blue);
    }

    DosServices& dos = file.dos;
    if (const Fault fault = dos.seek_file(file.file_handle, colormap_offset)) return fault;
    const TransferResult written = dos.write_file(file.file_handle, colormap, colormap_size);
    if (written.fault) return written.fault;
    if (written.count != colormap_size) return Fault::because("only part of the colour map was written");
    return dos.commit_file(file.file_handle);
}

}  // namespace quillmar
