// The file layer of a fuzzed run: the memory file, shared with another
// program that does one thing to it while the editor waits for a key, and a
// record of every write the program asks for, where it falls and whether it
// came after the other program's change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "machine/file_layer.h"
#include "support/memory_files.h"

namespace quillmar::fuzzing {

struct RecordedWrite {
    std::size_t offset = 0;
    std::size_t count = 0;   // asked for, whether or not it landed
    bool after_change = false;
};

class SharedFiles final : public FileLayer {
public:
    explicit SharedFiles(MemoryFiles& files) : files_(files) {}

    // The other program's move, made now; a lock is not taken from under
    // the program, so `locked_elsewhere` is the caller's before the run.
    void change(const WorldMove& move);

    bool changed() const { return changed_; }
    // The file as the other program left it.
    const std::vector<std::uint8_t>& image_after_change() const { return image_after_change_; }
    const std::vector<RecordedWrite>& writes() const { return writes_; }

    OpenResult open(const char* name, FileAccess access) override;
    LockResult lock(int handle) override { return files_.lock(handle); }
    IdentityResult identify(int handle) override { return files_.identify(handle); }
    IdentityResult identify_path(const char* name) override;
    Fault list_directory(const char* directory, NameSink& names) override;
    TransferResult read(int handle, std::uint8_t* buffer, std::size_t count) override;
    Fault seek(int handle, std::uint32_t offset) override;
    TransferResult write(int handle, const std::uint8_t* data, std::size_t count) override;
    Fault commit(int handle) override { return files_.commit(handle); }
    Fault close(int handle) override { return files_.close(handle); }

private:
    MemoryFiles& files_;
    // A removed file is gone from its directory; the open handle still
    // holds it, as an unlinked file is held.
    bool removed_ = false;
    bool changed_ = false;
    std::vector<std::uint8_t> image_after_change_;
    std::vector<RecordedWrite> writes_;
    std::size_t position_ = 0;   // of the open handle, as the program moved it
};

}  // namespace quillmar::fuzzing
