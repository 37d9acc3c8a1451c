#include "picture/palette.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "picture/file_unchanged.h"

namespace quillmar {

namespace {

// A fault's text made of parts, cut where the fault's room for it ends.
class ReasonText {
public:
    ReasonText& operator<<(const char* part) {
        while (*part != '\0' && length_ + 1 < text_.size()) text_[length_++] = *part++;
        return *this;
    }
    ReasonText& operator<<(std::size_t number) {
        char digits[24];
        std::snprintf(digits, sizeof digits, "%zu", number);
        return *this << digits;
    }
    Fault with_error(int os_error) const { return Fault::described(os_error, text_.data()); }

private:
    std::array<char, Fault::reason_capacity> text_{};
    std::size_t length_ = 0;
};

// What the save tells when putting the colour map back failed as well: the
// user must know which bytes of the file no longer hold what they held.
Fault not_put_back(const Fault& write_fault, const Fault& why, std::size_t first, std::size_t last) {
    ReasonText text;
    text << write_fault.text() << "; the colour map could not be put back (" << why.text() << "): bytes " << first
         << " to " << last << " hold part of the new palette";
    return text.with_error(write_fault.os_error);
}

Fault put_back_but_not_on_disk(const Fault& write_fault, const Fault& why, std::size_t first, std::size_t last) {
    ReasonText text;
    text << write_fault.text() << "; the colour map was put back but could not be brought to the disk ("
         << why.text() << "): bytes " << first << " to " << last << " may still hold part of the new palette there";
    return text.with_error(write_fault.os_error);
}

// A write that landed `landed` bytes of the colour map and then stopped has
// left the file holding neither palette. The bytes the file held there are
// the header in memory, which the save checked against the file just before
// the write: they go back over exactly what was written, and to the disk.
// No fault when the file is again as it was read.
Fault put_back(PictureFile& file, const std::uint8_t* colormap, std::size_t landed, const Fault& write_fault) {
    DosServices& dos = file.dos;
    const std::size_t first = colormap_offset;
    const std::size_t last = colormap_offset + landed - 1;
    if (const Fault fault = dos.seek_file(file.file_handle, colormap_offset)) {
        return not_put_back(write_fault, fault, first, last);
    }
    const TransferResult restored = dos.write_file(file.file_handle, colormap, landed);
    if (restored.fault || restored.count != landed) {
        const Fault why = restored.fault ? restored.fault : Fault::because("only part of it was written");
        return not_put_back(write_fault, why, first + std::min(restored.count, landed), last);
    }
    if (const Fault fault = dos.commit_file(file.file_handle)) {
        return put_back_but_not_on_disk(write_fault, fault, first, last);
    }
    return {};
}

// The file as it is now is what the next save checks against.
void take_identity(PictureFile& file) {
    const IdentityResult now = file.dos.identify_file(file.file_handle);
    if (!now.fault) file.file_identity = now.identity;
}

}  // namespace

void read_palette_table(const PictureHeader& header, PaletteTable& palette_table) {
    const std::uint8_t* colormap = header.Colormap();
    for (std::size_t i = 0; i < colormap_entries; ++i) {
        const std::uint8_t* entry = colormap + 3 * i;
        // Bytes AAh, 55h, 00h give 14h: red's high bit is 04h and green's low bit 10h.
        palette_table[i] = colormap_to_palette(entry[0], entry[1], entry[2]);
    }
}

bool has_no_palette(const PictureHeader& header) {
    const std::uint8_t* colormap = header.Colormap();
    return std::all_of(colormap, colormap + colormap_size, [](std::uint8_t byte) { return byte == 0; });
}

Fault write_back_palette(const PaletteTable& palette_table, ReadBuffer& read_buffer, PictureFile& file,
                         AfterSave after) {
    // Nothing is sought or written in a file opened for reading only.
    if (file.file_access == WriteAccess::read_only) return Fault::because("the file is read-only");
    if (file.file_access == WriteAccess::in_use) {
        // The other editor may have gone since: then this one takes the
        // file, and the save goes on with every check, against the file as
        // it was read.
        const OpenResult again = file.dos.take_for_editing(file.file_handle, file.file_name);
        if (again.access == WriteAccess::in_use) return Fault::because("another QUILLMAR is editing it");
        file.file_handle = again.handle;
        file.file_access = again.access;
    }
    if (file.file_access == WriteAccess::write_protected) return write_protected_refusal(file.file_name);
    if (const Fault fault = changed_since_read(file, read_buffer)) return fault;

    std::uint8_t* colormap = read_buffer.data() + colormap_offset;
    const std::array<std::uint8_t, colormap_size> saved = saved_colormap(palette_table, colormap);

    DosServices& dos = file.dos;
    if (const Fault fault = dos.seek_file(file.file_handle, colormap_offset)) return fault;
    const TransferResult written = dos.write_file(file.file_handle, saved.data(), colormap_size);
    if (written.fault || written.count != colormap_size) {
        const Fault fault = written.fault ? written.fault : Fault::because("only part of the colour map was written");
        if (written.count == 0) return fault;
        if (const Fault left = put_back(file, colormap, std::min(written.count, colormap_size), fault)) return left;
        // Put back, the file is again the one that was read, but with a
        // time of its own: a save tried again must not be refused as if
        // another program had changed it.
        if (after == AfterSave::next_save_checks) take_identity(file);
        return fault;
    }
    if (const Fault fault = dos.commit_file(file.file_handle)) return fault;
    // What is saved is what the file now holds: the next save checks
    // against it.
    std::copy(saved.begin(), saved.end(), colormap);
    file.saved = true;
    if (after == AfterSave::next_save_checks) take_identity(file);
    return {};
}

}  // namespace quillmar
