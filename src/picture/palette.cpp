/*
 * Moves the 16 colours between the header's colour map and the palette table. A save compares the
 * file with the header in the read buffer, merges the edited levels into that header's bytes, then
 * writes and commits them. The buffer is updated only after the commit, so a failed save leaves it
 * as it was.
 */
#include "picture/palette.h"

#include <algorithm>
#include <array>

#include "picture/file_unchanged.h"

namespace quillmar {

void read_palette_table(const PictureHeader& header, PaletteTable& palette_table) {
    const std::uint8_t* colormap = header.Colormap();
    for (std::size_t i = 0; i < colormap_entries; ++i) {
        const std::uint8_t* entry = colormap + 3 * i;
        // Bytes AAh, 55h, 00h give 14h: red's high bit is 04h and green's low bit 10h.
        palette_table[i] = colormap_to_palette(entry[0], entry[1], entry[2]);
    }
}

Fault write_back_palette(const PaletteTable& palette_table, ReadBuffer& read_buffer, PictureFile& file,
                         AfterSave after) {
    // Nothing is sought or written in a file opened for reading only.
    if (file.file_access == WriteAccess::read_only) return Fault::because("the file is read-only");
    if (file.file_access == WriteAccess::in_use) return Fault::because("another QUILLMAR is editing it");
    if (const Fault fault = changed_since_read(file, read_buffer)) return fault;

    std::uint8_t* colormap = read_buffer.data() + colormap_offset;
    std::array<std::uint8_t, colormap_size> saved{};
    for (std::size_t i = 0; i < colormap_entries; ++i) {
        const ColormapEntry entry = palette_to_colormap(palette_table[i]);
        const std::uint8_t* bytes = colormap + 3 * i;
        // A file byte 9Ch edited to AAh stays 9Ch, as both have top bits 10; edited to 55h it
        // becomes 55h.
        saved[3 * i] = saved_component(bytes[0], entry.red);
        saved[3 * i + 1] = saved_component(bytes[1], entry.green);
        saved[3 * i + 2] = saved_component(bytes[2], entry.blue);
    }

    DosServices& dos = file.dos;
    // The check above read the header, which moved the file position.
    if (const Fault fault = dos.seek_file(file.file_handle, colormap_offset)) return fault;
    const TransferResult written = dos.write_file(file.file_handle, saved.data(), colormap_size);
    if (written.fault) return written.fault;
    if (written.count != colormap_size) return Fault::because("only part of the colour map was written");
    if (const Fault fault = dos.commit_file(file.file_handle)) return fault;
    // What is saved is what the file now holds: the next save checks
    // against it.
    std::copy(saved.begin(), saved.end(), colormap);
    if (after == AfterSave::file_closes) return {};
    // The write changed the file's modification time; with the old identity kept, the next save
    // would take it for another program's change. A fault here does not fail the save, whose bytes
    // are already committed.
    const IdentityResult now = dos.identify_file(file.file_handle);
    if (!now.fault) file.file_identity = now.identity;
    return {};
}

}  // namespace quillmar
