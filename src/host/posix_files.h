// The files the program opens on the real file system, through POSIX calls:
// the host's side of the emulated DOS's file services.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/file_layer.h"

namespace quillmar {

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
