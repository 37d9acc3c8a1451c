#include <cerrno>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/posix_files.h"
#include "host/write_protection.h"
#include "machine/file_layer.h"

namespace quillmar {

namespace {

FileIdentity identity_of(const struct stat& status) {
    FileIdentity identity;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = static_cast<std::uint64_t>(status.st_size);
    identity.modified_seconds = status.st_mtim.tv_sec;
    identity.modified_nanoseconds = status.st_mtim.tv_nsec;
    return identity;
}

// What a name that is no regular file is, in the words of the message.
const char* kind_of_special_file(mode_t mode) {
    if (S_ISSOCK(mode)) return "not a regular file (a socket)";
    if (S_ISFIFO(mode)) return "not a regular file (a named pipe)";
    if (S_ISCHR(mode)) return "not a regular file (a character device)";
    if (S_ISBLK(mode)) return "not a regular file (a block device)";
    return "not a regular file";
}

// The open's errno, said in words where the errno alone misleads: a dangling
// link is "missing" though the name is there, and a socket "has no device".
Fault open_failure(const char* name, int error) {
    struct stat status {};
    if (error == ENOENT && lstat(name, &status) == 0 && S_ISLNK(status.st_mode)) {
        // A target read no longer than the reason has room for: the words
        // around it stay whole, parenthesis and all.
        constexpr char words[] = "a link to a file that does not exist ()";
        char target[Fault::reason_capacity - (sizeof words - 1)] = {};
        const ssize_t length = readlink(name, target, sizeof target - 1);
        if (length >= 0) {
            target[length] = '\0';
            char text[Fault::reason_capacity];
            std::snprintf(text, sizeof text, "a link to a file that does not exist (%s)", target);
            return Fault::described(error, text);
        }
    }
    if (error == ENXIO && stat(name, &status) == 0 && !S_ISREG(status.st_mode)) {
        return Fault::described(error, kind_of_special_file(status.st_mode));
    }
    return Fault::from_errno(error);
}

// Opens `name` with `mode` when it is a regular file, its status into
// `status`; -1, with the fault in `fault`, when it is not or cannot be
// opened. O_NONBLOCK keeps the open of a FIFO or a device from waiting;
// anything but a regular file is refused right after.
int open_regular_file(const char* name, int mode, struct stat& status, Fault& fault) {
    const int handle = ::open(name, mode | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0) {
        fault = open_failure(name, errno);
        return -1;
    }
    if (fstat(handle, &status) != 0) {
        fault = Fault::from_errno(errno);
        ::close(handle);
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(handle);
        fault = S_ISDIR(status.st_mode) ? Fault::from_errno(EISDIR) : Fault::because(kind_of_special_file(status.st_mode));
        return -1;
    }
    return handle;
}

}  // namespace

PosixFiles::PosixFiles() : effective_user_(geteuid()) {}

OpenResult PosixFiles::open(const char* name, FileAccess access) {
    int mode = access == FileAccess::read_only ? O_RDONLY : O_RDWR;
    struct stat status;
    Fault fault;
    int handle = open_regular_file(name, mode, status, fault);
    // A write-protected file is kept open for reading only, also by root,
    // whom the system lets open it for writing: the status of that open
    // tells it, and the file is opened again. Looking at the name before
    // every open instead cost each picture of a batch a call of its own.
    // Anyone else is refused the open for writing by the system.
    if (handle >= 0 && mode == O_RDWR && write_protected(status, effective_user_)) {
        ::close(handle);
        mode = O_RDONLY;
        handle = open_regular_file(name, mode, status, fault);
    }
    if (handle < 0) return {-1, WriteAccess::read_only, {}, fault};
    // O_NONBLOCK stays: reads and writes of a regular file wait for the disk
    // all the same, and clearing it would cost two calls a file.
    if (KeptOffset* kept = kept_offset(handle)) *kept = {};
    WriteAccess granted = mode == O_RDONLY ? WriteAccess::read_only : WriteAccess::granted;
    if (write_protected(status, effective_user_)) granted = WriteAccess::write_protected;
    return {handle, granted, identity_of(status), {}};
}

LockResult PosixFiles::lock(int handle) {
    // flock's lock belongs to the open file description: it dies with the
    // close or the process, and a second open of the file, in this process or
    // another, is refused it.
    for (;;) {
        if (flock(handle, LOCK_EX | LOCK_NB) == 0) return LockResult::locked;
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? LockResult::held_elsewhere : LockResult::unavailable;
    }
}

IdentityResult PosixFiles::identify(int handle) {
    struct stat status;
    if (fstat(handle, &status) != 0) return {{}, Fault::from_errno(errno)};
    return {identity_of(status), {}};
}

IdentityResult PosixFiles::identify_path(const char* name) {
    struct stat status;
    if (stat(name, &status) != 0) return {{}, Fault::from_errno(errno)};
    return {identity_of(status), {}};
}

Fault PosixFiles::list_directory(const char* directory, NameSink& names) {
    const int handle = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return Fault::from_errno(errno);
    // The entries are read into a buffer of our own: opendir would allocate one.
    alignas(dirent64) char entries[8192];
    Fault fault;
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
            std::memcpy(&length, entry + offsetof(dirent64, d_reclen), sizeof length);
            std::memcpy(&type, entry + offsetof(dirent64, d_type), sizeof type);
            if (type != DT_DIR) names.take(entry + offsetof(dirent64, d_name));
            at += length;
        }
    }
    ::close(handle);
    return fault;
}

TransferResult PosixFiles::read(int handle, std::uint8_t* buffer, std::size_t count) {
    KeptOffset* kept = kept_offset(handle);
    if (kept && !kept->kept) kept = nullptr;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = kept ? ::pread(handle, buffer + done, count - done, static_cast<off_t>(kept->offset + done))
                                 : ::read(handle, buffer + done, count - done);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const Fault fault = Fault::from_errno(errno);
            if (kept) kept->offset += done;
            return {done, fault};
        }
        done += static_cast<std::size_t>(got);
    }
    if (kept) kept->offset += done;
    return {done, {}};
}

Fault PosixFiles::seek(int handle, std::uint32_t offset) {
    if (KeptOffset* kept = kept_offset(handle)) {
        *kept = {true, offset};
        return {};
    }
    if (lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0) return Fault::from_errno(errno);
    return {};
}

TransferResult PosixFiles::write(int handle, const std::uint8_t* data, std::size_t count) {
    KeptOffset* kept = kept_offset(handle);
    if (kept && !kept->kept) kept = nullptr;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = kept ? ::pwrite(handle, data + done, count - done, static_cast<off_t>(kept->offset + done))
                                 : ::write(handle, data + done, count - done);
        Fault fault;
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) fault = Fault::from_errno(errno);
        if (put == 0) fault = Fault::because("the disk took no more bytes");
        if (put > 0) done += static_cast<std::size_t>(put);
        if (fault) {
            if (kept) kept->offset += done;
            return {done, fault};
        }
    }
    if (kept) kept->offset += done;
    return {done, {}};
}

Fault PosixFiles::commit(int handle) {
    if (fsync(handle) != 0) return Fault::from_errno(errno);
    return {};
}

Fault PosixFiles::close(int handle) {
    // After a failed close the handle is gone all the same; retrying could
    // close a handle opened since.
    if (KeptOffset* kept = kept_offset(handle)) *kept = {};
    if (::close(handle) != 0) return Fault::from_errno(errno);
    return {};
}

}  // namespace quillmar
