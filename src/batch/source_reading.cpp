#include "batch/source_reading.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "batch/palette_source.h"
#include "picture/picture_stream.h"

namespace quillmar {

namespace {

// Reads run in pieces no larger than a picture's reads, so that a file
// far smaller than the bound never has the bound allocated for it.
constexpr std::size_t piece_size = 64 * 1024;

// Reads on until `bytes` holds `wanted` bytes or the file ends.
Fault read_until(DosServices& dos, int handle, std::size_t wanted, std::vector<std::uint8_t>& bytes) {
    while (bytes.size() < wanted) {
        const std::size_t held = bytes.size();
        bytes.resize(held + std::min(piece_size, wanted - held));
        const TransferResult read = dos.read_file(handle, bytes.data() + held, bytes.size() - held);
        bytes.resize(held + std::min(read.count, bytes.size() - held));
        if (read.fault) return read.fault;
        if (read.count == 0) break;
    }
    return {};
}

Fault too_long(const std::string& length) {
    const std::string reason = "it is " + length + "; a palette file is read up to " +
                               std::to_string(most_source_bytes / (1024 * 1024)) + " MiB";
    return Fault::because(reason.c_str());
}

Fault read_whole(DosServices& dos, const OpenResult& opened, std::vector<std::uint8_t>& bytes) {
    if (const Fault fault = read_until(dos, opened.handle, header_size, bytes)) return fault;
    if (starts_a_pcx_picture(bytes)) return {};
    // The size at the open tells most files that are too long before a
    // byte more is read; one that grows while it is read is caught by the
    // byte past the bound.
    if (opened.identity.size > most_source_bytes) return too_long(std::to_string(opened.identity.size) + " bytes long");
    if (const Fault fault = read_until(dos, opened.handle, most_source_bytes + 1, bytes)) return fault;
    if (bytes.size() > most_source_bytes) {
        return too_long("longer than " + std::to_string(most_source_bytes) + " bytes");
    }
    return {};
}

}  // namespace

SourceFile read_source_file(DosServices& dos, const char* name) {
    // The open may put the case of the file's own name in place of what
    // was typed, so it is given a copy of its own.
    std::vector<char> opened_name(name, name + std::strlen(name) + 1);
    const OpenResult opened = dos.open_file(opened_name.data(), FileAccess::read_only);
    SourceFile file;
    if (opened.fault) {
        file.fault = opened.fault;
        return file;
    }
    file.fault = read_whole(dos, opened, file.bytes);
    // Nothing was written to it: a close that fails loses nothing.
    (void)dos.close_file(opened.handle);
    if (file.fault) file.bytes.clear();
    return file;
}

}  // namespace quillmar
