// The files the emulated DOS opens, behind one interface, so that the same
// program runs on the real file system, on a file image held in memory (the
// fuzzer), or on a layer that fails on purpose (the fault tests).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "machine/fault.h"

namespace quillmar {

enum class FileAccess { read_write, read_only };

// Whether the save may write to an opened file, and if not, why.
enum class WriteAccess {
    granted,
    read_only,         // writing was refused (permissions, a read-only file system)
    in_use,            // another QUILLMAR holds the file's lock: opened for reading only
    write_protected,   // its mode keeps the caller from writing it, root too: opened for reading only
};

// Why a write-protected file is not saved into, and how to allow it:
// "the file is write-protected (chmod u+w pic.pcx to allow saving)". A name
// too long to fit is left to the line that names the file.
inline Fault write_protected_refusal(const char* name) {
    constexpr char words[] = "the file is write-protected (chmod u+w  to allow saving)";
    char text[Fault::reason_capacity];
    if (std::strlen(name) + sizeof words > sizeof text) {
        std::snprintf(text, sizeof text, "the file is write-protected (chmod u+w on it to allow saving)");
    } else {
        std::snprintf(text, sizeof text, "the file is write-protected (chmod u+w %s to allow saving)", name);
    }
    return Fault::because(text);
}

// What tells one file from another, and whether it changed: the same device
// and inode is the same file; another size or modification time, a change.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_seconds = 0;
    std::int64_t modified_nanoseconds = 0;

    bool same_file(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct OpenResult {
    int handle = -1;
    WriteAccess access = WriteAccess::granted;
    FileIdentity identity;   // as the file was right after the open
    Fault fault;
};

struct IdentityResult {
    FileIdentity identity;
    Fault fault;
};

// The lock that keeps a second editor from writing the same file.
enum class LockResult {
    locked,
    held_elsewhere,   // another open of the file holds it
    unavailable,      // the file system keeps no locks: the file is edited without one
};

struct TransferResult {
    std::size_t count = 0;   // bytes read or written
    Fault fault;
};

// Is told the names in a directory, one at a time.
class NameSink {
public:
    virtual void take(const char* name) = 0;

protected:
    ~NameSink() = default;
};

class FileLayer {
public:
    virtual ~FileLayer() = default;
    // Opens an existing regular file, close-on-exec. Anything else (missing,
    // not allowed with that access, a directory, a FIFO, a device) is a fault
    // whose text says in words what the name is.
    virtual OpenResult open(const char* name, FileAccess access) = 0;
    // Takes the open file's editing lock without waiting. The lock goes with
    // the close, or with the process.
    virtual LockResult lock(int handle) = 0;
    // The open file as it is now, and the file the name leads to now.
    virtual IdentityResult identify(int handle) = 0;
    virtual IdentityResult identify_path(const char* name) = 0;
    // Tells `names` the name of each entry of `directory` that is not a
    // directory itself.
    virtual Fault list_directory(const char* directory, NameSink& names) = 0;
    virtual TransferResult read(int handle, std::uint8_t* buffer, std::size_t count) = 0;
    virtual Fault seek(int handle, std::uint32_t offset) = 0;
    virtual TransferResult write(int handle, const std::uint8_t* data, std::size_t count) = 0;
    // Brings what was written to the disk.
    virtual Fault commit(int handle) = 0;
    virtual Fault close(int handle) = 0;
};

// The real file system, through POSIX calls.
class PosixFiles final : public FileLayer {
public:
    PosixFiles();
    OpenResult open(const char* name, FileAccess access) override;
    LockResult lock(int handle) override;
    IdentityResult identify(int handle) override;
    IdentityResult identify_path(const char* name) override;
    Fault list_directory(const char* directory, NameSink& names) override;
    TransferResult read(int handle, std::uint8_t* buffer, std::size_t count) override;
    Fault seek(int handle, std::uint32_t offset) override;
    TransferResult write(int handle, const std::uint8_t* data, std::size_t count) override;
    Fault commit(int handle) override;
    Fault close(int handle) override;

private:
    // A seek is not made but kept: the handle's next read or write goes to
    // that offset by itself (pread, pwrite), and so do the ones after it, so
    // that the save's seek and write cost one system call, not two.
    struct KeptOffset {
        bool kept = false;
        std::uint64_t offset = 0;
    };
    KeptOffset* kept_offset(int handle) {
        return handle >= 0 && static_cast<std::size_t>(handle) < kept_offsets_.size()
                   ? &kept_offsets_[static_cast<std::size_t>(handle)]
                   : nullptr;
    }
    std::array<KeptOffset, 256> kept_offsets_{};
    // Whom the program runs as, asked once: each open checks against it.
    std::uint32_t effective_user_;
};

}  // namespace quillmar
