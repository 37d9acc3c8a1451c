// A file layer that hands every call to another: a test overrides the one or
// two calls it wants to see or bend, and the rest behave as the real layer
// does.
#pragma once

#include "machine/file_layer.h"

namespace quillmar::testing {

class ForwardingFiles : public FileLayer {
public:
    explicit ForwardingFiles(FileLayer& files) : files_(files) {}

    OpenResult open(const char* name, FileAccess access) override { return files_.open(name, access); }
    LockResult lock(int handle) override { return files_.lock(handle); }
    IdentityResult identify(int handle) override { return files_.identify(handle); }
    IdentityResult identify_path(const char* name) override { return files_.identify_path(name); }
    Fault list_directory(const char* directory, NameSink& names) override {
        return files_.list_directory(directory, names);
    }
    TransferResult read(int handle, std::uint8_t* buffer, std::size_t count) override {
        return files_.read(handle, buffer, count);
    }
    Fault seek(int handle, std::uint32_t offset) override { return files_.seek(handle, offset); }
    TransferResult write(int handle, const std::uint8_t* data, std::size_t count) override {
        return files_.write(handle, data, count);
    }
    Fault commit(int handle) override { return files_.commit(handle); }
    Fault close(int handle) override { return files_.close(handle); }

private:
    FileLayer& files_;
};

}  // namespace quillmar::testing
