// The files the emulated DOS opens, behind one interface, so that the same
// program runs on the real file system, on a file image held in memory (the
// fuzzer), or on a layer that fails on purpose (the fault tests).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/fault.h"

namespace quillmar {

enum class FileAccess { read_write, read_only };

struct OpenResult {
    int handle = -1;
    bool read_only = false;   // opened for reading only, as writing was refused
    Fault fault;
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
    // Opens an existing regular file. Anything else (missing, not allowed
    // with that access, a directory, a FIFO, a device) is a fault.
    virtual OpenResult open(const char* name, FileAccess access) = 0;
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
    OpenResult open(const char* name, FileAccess access) override;
    Fault list_directory(const char* directory, NameSink& names) override;
    TransferResult read(int handle, std::uint8_t* buffer, std::size_t count) override;
    Fault seek(int handle, std::uint32_t offset) override;
    TransferResult write(int handle, const std::uint8_t* data, std::size_t count) override;
    Fault commit(int handle) override;
    Fault close(int handle) override;
};

}  // namespace quillmar
