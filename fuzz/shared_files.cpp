/*
 * Forwards file calls to the memory file and tracks the handle's position, so each write can be
 * logged with its offset. A move made through change() edits a copy of the image, hands it back,
 * then snapshots the result. From then on logged writes carry the after-change mark.
 */
#include "shared_files.h"

#include <algorithm>
#include <cerrno>

#include "picture/picture_stream.h"

namespace quillmar::fuzzing {

namespace {

// The byte at p among `length` bytes from `first`, flipped; nothing when
// there are none.
void flip_byte(std::vector<std::uint8_t>& image, std::size_t first, std::size_t length, const WorldMove& move) {
    if (length == 0) return;
    // The remainder keeps any position inside the stretch: position 130 in 100 bytes flips byte
    // first + 30.
    image[first + move.position % length] ^= move.flipped_bits;
}

}  // namespace

void SharedFiles::change(const WorldMove& move) {
    std::vector<std::uint8_t> image = files_.image();
    const std::size_t size = image.size();
    switch (move.change) {
    case WorldChange::none:
    case WorldChange::locked_elsewhere:
        // Returning here skips the snapshot, so changed() stays false.
        return;
    case WorldChange::truncated:
        // The remainder is below the size, so a non-empty file always shrinks; the test for 0
        // avoids dividing by zero.
        image.resize(size == 0 ? 0 : move.position % size);
        files_.rewrite(std::move(image));
        break;
    case WorldChange::header_byte:
        flip_byte(image, 0, std::min(size, header_size), move);
        files_.rewrite(std::move(image));
        break;
    case WorldChange::data_byte:
        flip_byte(image, header_size, size > header_size ? size - header_size : 0, move);
        files_.rewrite(std::move(image));
        break;
    case WorldChange::replaced:
        flip_byte(image, 0, size, move);
        files_.replace(std::move(image));
        break;
    case WorldChange::removed:
        // Only lookups by name see this flag; reads and writes through an open handle still reach
        // the memory file.
        removed_ = true;
        break;
    }
    changed_ = true;
    image_after_change_ = files_.image();
}

OpenResult SharedFiles::open(const char* name, FileAccess access) {
    if (removed_) return {-1, WriteAccess::read_only, {}, Fault::from_errno(ENOENT)};
    const OpenResult opened = files_.open(name, access);
    if (!opened.fault) position_ = 0;
    return opened;
}

IdentityResult SharedFiles::identify_path(const char* name) {
    if (removed_) return {{}, Fault::from_errno(ENOENT)};
    return files_.identify_path(name);
}

Fault SharedFiles::list_directory(const char* directory, NameSink& names) {
    if (removed_) return {};
    return files_.list_directory(directory, names);
}

TransferResult SharedFiles::read(int handle, std::uint8_t* buffer, std::size_t count) {
    const TransferResult read = files_.read(handle, buffer, count);
    // Advances by the bytes delivered, not those asked for, so a short read keeps later write
    // offsets right.
    position_ += read.count;
    return read;
}

Fault SharedFiles::seek(int handle, std::uint32_t offset) {
    const Fault fault = files_.seek(handle, offset);
    if (!fault) position_ = offset;
    return fault;
}

TransferResult SharedFiles::write(int handle, const std::uint8_t* data, std::size_t count) {
    // Logged before the call, so a write that fails is still recorded, at the offset where it
    // would start.
    writes_.push_back({position_, count, changed_});
    const TransferResult written = files_.write(handle, data, count);
    position_ += written.count;
    return written;
}

}  // namespace quillmar::fuzzing
