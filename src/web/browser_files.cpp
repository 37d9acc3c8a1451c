#include "web/browser_files.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "web/page_calls.h"

namespace quillmar {

IdentityResult BrowserFiles::identity_now() {
    double size_and_time[2] = {};
    if (const int answer = page_identify(size_and_time); answer < 0) return {{}, Fault::from_errno(-answer)};
    FileIdentity identity;
    identity.device = 1;
    identity.inode = serial_;
    identity.size = static_cast<std::uint64_t>(size_and_time[0]);
    // The browser tells the time of the last change in milliseconds.
    const double milliseconds = size_and_time[1];
    identity.modified_seconds = static_cast<std::int64_t>(std::floor(milliseconds / 1000));
    identity.modified_nanoseconds =
        static_cast<std::int64_t>((milliseconds - 1000.0 * static_cast<double>(identity.modified_seconds)) * 1e6);
    return {identity, {}};
}

OpenResult BrowserFiles::open(const char* name, FileAccess access) {
    // The page holds one file; DOS's other names for it (the .pcx added, the
    // case) it finds through the folder's listing, as everywhere.
    if (picture_name_ != name) return {-1, WriteAccess::read_only, {}, Fault::from_errno(ENOENT)};
    if (open_) return {-1, WriteAccess::read_only, {}, Fault::from_errno(EBUSY)};
    const bool for_writing = access == FileAccess::read_write;
    if (const int answer = page_open(for_writing ? 1 : 0); answer < 0) {
        return {-1, WriteAccess::read_only, {}, Fault::from_errno(-answer)};
    }
    const IdentityResult identity = identity_now();
    if (identity.fault) return {-1, WriteAccess::read_only, {}, identity.fault};
    open_ = true;
    position_ = 0;
    return {the_handle, for_writing ? WriteAccess::granted : WriteAccess::read_only, identity.identity, {}};
}

// A page cannot lock a file against other programs; another page of this
// program on the same file is not told apart from them, and the save's
// checks catch what either wrote.
LockResult BrowserFiles::lock(int handle) { return is_open(handle) ? LockResult::locked : LockResult::unavailable; }

IdentityResult BrowserFiles::identify(int handle) {
    if (!is_open(handle)) return {{}, Fault::from_errno(EBADF)};
    return identity_now();
}

IdentityResult BrowserFiles::identify_path(const char* name) {
    if (picture_name_ != name) return {{}, Fault::from_errno(ENOENT)};
    return identity_now();
}

Fault BrowserFiles::list_directory(const char* directory, NameSink& names) {
    // The picture's name has no folder: it is alone in the current one.
    if (std::strcmp(directory, ".") == 0) names.take(picture_name_.c_str());
    return {};
}

TransferResult BrowserFiles::read(int handle, std::uint8_t* buffer, std::size_t count) {
    if (!is_open(handle)) return {0, Fault::from_errno(EBADF)};
    const int answer = page_read(static_cast<double>(position_), buffer, static_cast<int>(count));
    if (answer < 0) return {0, Fault::from_errno(-answer)};
    position_ += static_cast<std::uint64_t>(answer);
    return {static_cast<std::size_t>(answer), {}};
}

Fault BrowserFiles::seek(int handle, std::uint32_t offset) {
    if (!is_open(handle)) return Fault::from_errno(EBADF);
    position_ = offset;
    return {};
}

TransferResult BrowserFiles::write(int handle, const std::uint8_t* data, std::size_t count) {
    if (!is_open(handle)) return {0, Fault::from_errno(EBADF)};
    const int answer = page_write(static_cast<double>(position_), data, static_cast<int>(count));
    if (answer < 0) return {0, Fault::from_errno(-answer)};
    position_ += static_cast<std::uint64_t>(answer);
    return {static_cast<std::size_t>(answer), {}};
}

Fault BrowserFiles::commit(int handle) {
    if (!is_open(handle)) return Fault::from_errno(EBADF);
    if (const int answer = page_commit(); answer < 0) return Fault::from_errno(-answer);
    return {};
}

Fault BrowserFiles::close(int handle) {
    if (!is_open(handle)) return Fault::from_errno(EBADF);
    open_ = false;
    return {};
}

}  // namespace quillmar
