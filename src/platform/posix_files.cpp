/*
 * Carries out the file layer with POSIX calls and turns a failing call's errno into a Fault. A
 * handle is the plain descriptor, which the caller holds from a successful open until close; the
 * object itself keeps no state. Listing, reading and writing repeat a call that a signal
 * interrupted.
 */
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_layer.h"

namespace quillmar {

OpenResult PosixFiles::open(const char* name, FileAccess access) {
    // O_NONBLOCK keeps the open of a FIFO or a device from waiting; anything
    // but a regular file is refused right after.
    const int mode = access == FileAccess::read_only ? O_RDONLY : O_RDWR;
    const int handle = ::open(name, mode | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0) return {-1, false, Fault::from_errno(errno)};
    struct stat status {};
    if (fstat(handle, &status) != 0) {
        // Saved first, as close may overwrite errno.
        const int error = errno;
        ::close(handle);
        return {-1, false, Fault::from_errno(error)};
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(handle);
        return {-1, false, S_ISDIR(status.st_mode) ? Fault::from_errno(EISDIR) : Fault::because("not a regular file")};
    }
    // The flag was needed only for the open; if it can't be cleared, the open still succeeds.
    const int flags = fcntl(handle, F_GETFL);
    if (flags >= 0) fcntl(handle, F_SETFL, flags & ~O_NONBLOCK);
    return {handle, access == FileAccess::read_only, {}};
}

Fault PosixFiles::list_directory(const char* directory, NameSink& names) {
    const int handle = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return Fault::from_errno(errno);
    // The entries are read into a buffer of our own: opendir would allocate one.
    alignas(dirent64) char entries[8192];
    Fault fault;
    // Each pass refills the buffer with as many entries as fit, until 0 marks the end. On a fault,
    // the names already handed over stay with the sink.
    for (;;) {
        const ssize_t got = getdents64(handle, entries, sizeof entries);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            fault = Fault::from_errno(errno);
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const char* entry = entries + at;
            decltype(dirent64::d_reclen) length = 0;
            decltype(dirent64::d_type) type = 0;
            // Records vary in length, so the fields are copied out by offset and d_reclen leads to
            // the next record.
            std::memcpy(&length, entry + offsetof(dirent64, d_reclen), sizeof length);
            std::memcpy(&type, entry + offsetof(dirent64, d_type), sizeof type);
            // The name points into the buffer, which the next pass overwrites, so a sink must copy
            // what it keeps.
            if (type != DT_DIR) names.take(entry + offsetof(dirent64, d_name));
            at += length;
        }
    }
    ::close(handle);
    return fault;
}

TransferResult PosixFiles::read(int handle, std::uint8_t* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(handle, buffer + done, count - done);
        // End of file is no fault: asking for 100 bytes with 30 left returns a count of 30.
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            // The count still tells how many bytes arrived before the failure.
            return {done, Fault::from_errno(errno)};
        }
        done += static_cast<std::size_t>(got);
    }
    return {done, {}};
}

Fault PosixFiles::seek(int handle, std::uint32_t offset) {
    if (lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0) return Fault::from_errno(errno);
    return {};
}

TransferResult PosixFiles::write(int handle, const std::uint8_t* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(handle, data + done, count - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return {done, Fault::from_errno(errno)};
        }
        // Without this, a write that makes no progress would loop forever.
        if (put == 0) return {done, Fault::because("the disk took no more bytes")};
        done += static_cast<std::size_t>(put);
    }
    return {done, {}};
}

Fault PosixFiles::commit(int handle) {
    // A successful write may still sit in the system's cache; fsync waits until it is handed to
    // the disk.
    if (fsync(handle) != 0) return Fault::from_errno(errno);
    return {};
}

Fault PosixFiles::close(int handle) {
    // After a failed close the handle is gone all the same; retrying could
    // close a handle opened since.
    if (::close(handle) != 0) return Fault::from_errno(errno);
    return {};
}

}  // namespace quillmar
