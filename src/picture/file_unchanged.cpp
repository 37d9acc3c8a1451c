#include "picture/file_unchanged.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace quillmar {

namespace {

// Told since the open, or since the last save once one landed: that is
// what the file is checked against.
const char* replaced(const PictureFile& file) {
    return file.saved ? "it was replaced or removed since it was last saved"
                      : "it was replaced or removed since it was opened";
}
const char* changed(const PictureFile& file) {
    return file.saved ? "it was changed by another program since it was last saved"
                      : "it was changed by another program since it was opened";
}

// The system's own word for a file that is not the one a program holds; the
// text says it in ours, and the error marks the fault for the editor.
constexpr int stale = ESTALE;

}  // namespace

bool changed_by_another_program(const Fault& fault) { return fault.os_error == stale; }

Fault changed_since_read(const PictureFile& file, const ReadBuffer& read_buffer) {
    DosServices& dos = file.dos;
    const IdentityResult named = dos.identify_path(file.file_name);
    // A name that leads nowhere now has nothing to read again.
    if (named.fault) return Fault::because(replaced(file));
    if (!named.identity.same_file(file.file_identity)) return Fault::described(stale, replaced(file));
    // The name leads to the very file that is open, so what it tells of the
    // size and time is the open file's own.
    if (!(named.identity == file.file_identity)) return Fault::described(stale, changed(file));

    std::array<std::uint8_t, header_size> header{};
    if (const Fault fault = dos.seek_file(file.file_handle, 0)) return fault;
    const TransferResult read = dos.read_file(file.file_handle, header.data(), header.size());
    if (read.fault) return read.fault;
    if (read.count != header.size() || std::memcmp(header.data(), read_buffer.data(), header_size) != 0) {
        return Fault::described(stale, changed(file));
    }
    return {};
}

}  // namespace quillmar
