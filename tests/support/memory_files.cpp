/*
 * Answers file calls from one byte image in memory, with a single handle and one position that
 * reads and writes share. A successful open() rewinds that position, and the calls taking a handle
 * turn it away before an open and after close(). Reads, seeks, writes and commits are counted
 * before a planned failure is looked up, so failed ones count too, and the counts run on across
 * reopenings.
 */
#include "support/memory_files.h"

#include <algorithm>
#include <cstring>

#include "machine/dos_name_match.h"

namespace quillmar {

OpenResult MemoryFiles::open(const char* name, FileAccess access) {
    const bool for_reading = access == FileAccess::read_only;
    // Noted before any refusal, so failed opens are listed too, while opens_ counts successful
    // ones.
    names_tried_.push_back(std::string(name) + (for_reading ? " (read-only)" : ""));
    if (fails(FailingCall::open)) {
        return {-1, WriteAccess::read_only, {}, Fault::from_errno(error_of(FailingCall::open))};
    }
    // A second open while the handle is out gets ENOENT as well, since there is one position to
    // share.
    if (name_ != name || open_) return {-1, WriteAccess::read_only, {}, Fault::from_errno(ENOENT)};
    if (!for_reading && write_refusal_ != 0) {
        return {-1, WriteAccess::read_only, {}, Fault::from_errno(write_refusal_)};
    }
    open_ = true;
    read_only_ = for_reading;
    position_ = 0;
    // Pins the inode: after replace(), identify() still reports the opened one and identify_path()
    // the new one, which tells the two files apart.
    opened_inode_ = inode_;
    ++opens_;
    return {the_handle, for_reading ? WriteAccess::read_only : WriteAccess::granted, identity(), {}};
}

FileIdentity MemoryFiles::identity() const {
    FileIdentity identity;
    identity.device = 1;
    identity.inode = opened_inode_;
    identity.size = image_.size();
    identity.modified_seconds = modified_;
    return identity;
}

LockResult MemoryFiles::lock(int handle) {
    if (!open_ || handle != the_handle) return LockResult::unavailable;
    return locked_elsewhere_ ? LockResult::held_elsewhere : LockResult::locked;
}

IdentityResult MemoryFiles::identify(int handle) {
    if (!open_ || handle != the_handle) return {{}, Fault::from_errno(EBADF)};
    return {identity(), {}};
}

IdentityResult MemoryFiles::identify_path(const char* name) {
    if (name_ != name) return {{}, Fault::from_errno(ENOENT)};
    FileIdentity now = identity();
    now.inode = inode_;
    return {now, {}};
}

Fault MemoryFiles::list_directory(const char* directory, NameSink& names) {
    const std::size_t part = last_part_offset(name_.c_str());
    // The directory must equal the name's first `part` characters: with part 4 in "pal/dusk.gpl"
    // that is "pal/", and "dusk.gpl" is handed on.
    const bool its_directory = part == 0 ? std::strcmp(directory, ".") == 0
                                         : std::strlen(directory) == part && name_.compare(0, part, directory) == 0;
    if (its_directory) names.take(name_.c_str() + part);
    return {};
}

TransferResult MemoryFiles::read(int handle, std::uint8_t* buffer, std::size_t count) {
    if (!open_ || handle != the_handle) return {0, Fault::from_errno(EBADF)};
    ++reads_;
    const FailingCall this_read = reads_ == 1 ? FailingCall::first_read : FailingCall::later_read;
    if (fails(this_read)) return {0, Fault::from_errno(error_of(this_read))};
    // A seek may leave the position past the end; the test keeps the unsigned subtraction from
    // wrapping, and the read then gives 0 bytes without a fault.
    const std::size_t available = position_ < image_.size() ? image_.size() - position_ : 0;
    const std::size_t taken = std::min(count, available);
    std::copy_n(image_.begin() + static_cast<std::ptrdiff_t>(position_), taken, buffer);
    position_ += taken;
    return {taken, {}};
}

Fault MemoryFiles::seek(int handle, std::uint32_t offset) {
    if (!open_ || handle != the_handle) return Fault::from_errno(EBADF);
    ++seeks_;
    if (fails(FailingCall::seek)) return Fault::from_errno(error_of(FailingCall::seek));
    position_ = offset;
    return {};
}

TransferResult MemoryFiles::write(int handle, const std::uint8_t* data, std::size_t count) {
    if (!open_ || handle != the_handle || read_only_) return {0, Fault::from_errno(EBADF)};
    ++writes_;
    const bool first = writes_ == 1;
    if (fails(FailingCall::write)) return {0, Fault::from_errno(error_of(FailingCall::write))};
    if (!first && fails(FailingCall::later_write)) return {0, Fault::from_errno(error_of(FailingCall::later_write))};
    // A disk that filled up part way: half of the bytes land, then the error,
    // or only the shorter count.
    const bool cut_short = first && (fails(FailingCall::short_write) || fails(FailingCall::short_write_without_error));
    const bool later_cut_short = !first && fails(FailingCall::short_later_write);
    // Halves round down: a cut write of 5 bytes lands 2, and one of 1 byte lands none.
    const std::size_t landing = cut_short || later_cut_short ? count / 2 : count;
    // Writing past the end fills the gap with zeros; writing inside the image keeps its length.
    if (image_.size() < position_ + landing) image_.resize(position_ + landing);
    std::copy_n(data, landing, image_.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ += landing;
    ++modified_;
    // With short_write_without_error alone, neither fault applies and the halved count is returned
    // as a success.
    if (landing < count && first && fails(FailingCall::short_write)) return {landing, Fault::from_errno(ENOSPC)};
    if (landing < count && later_cut_short) {
        return {landing, Fault::from_errno(error_of(FailingCall::short_later_write))};
    }
    return {landing, {}};
}

Fault MemoryFiles::commit(int handle) {
    if (!open_ || handle != the_handle) return Fault::from_errno(EBADF);
    ++commits_;
    if (fails(FailingCall::commit)) return Fault::from_errno(error_of(FailingCall::commit));
    return {};
}

Fault MemoryFiles::close(int handle) {
    if (!open_ || handle != the_handle) return Fault::from_errno(EBADF);
    // Cleared before the planned failure, so a close that fails still gives up the handle and the
    // file can be opened again.
    open_ = false;
    if (fails(FailingCall::close)) return Fault::from_errno(error_of(FailingCall::close));
    return {};
}

}  // namespace quillmar
