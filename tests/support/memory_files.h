// A file layer over one file image held in memory, for running whole
// programs in a test or the fuzzer without touching the disk. A file that is
// not there, and any failure the test asks for, behave as the real ones do.
#pragma once

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/file_layer.h"

namespace quillmar {

// Which call fails on purpose, and how. A short write lands half of its
// bytes and then reports the full disk; a short write without an error lands
// half and reports success for that half, as write() may when it is cut short.
// Either cuts the first write only: the bytes written after it go over bytes
// the file already has, which a full disk still takes. A later write fails
// every write after the first, landing nothing; a short later write lands
// half of each and then fails.
enum class FailingCall {
    none, open, first_read, later_read, seek, write, short_write, commit, close, short_write_without_error,
    later_write, short_later_write
};

class MemoryFiles final : public FileLayer {
public:
    MemoryFiles(std::string name, std::vector<std::uint8_t> image)
        : name_(std::move(name)), image_(std::move(image)) {}

    // Each call named fails, with its own error: a short write and a commit
    // that fails after it are two calls named.
    void fail(FailingCall call, int error = EIO) {
        const auto index = static_cast<std::size_t>(call);
        failing_[index] = call != FailingCall::none;
        errors_[index] = error;
    }
    // Opens for writing fail with `error`, as for a file that may not be
    // written; opens for reading succeed.
    void refuse_writing(int error) { write_refusal_ = error; }

    // Another program at work while the file is open: it rewrites the file
    // in place (a new modification time), or puts another file in its name.
    void rewrite(std::vector<std::uint8_t> image) {
        image_ = std::move(image);
        ++modified_;
    }
    void replace(std::vector<std::uint8_t> image) {
        rewrite(std::move(image));
        ++inode_;
    }
    // Another editor holds the file's lock.
    void lock_elsewhere() { locked_elsewhere_ = true; }

    const std::vector<std::uint8_t>& image() const { return image_; }
    bool is_open() const { return open_; }
    int opens() const { return opens_; }
    int reads() const { return reads_; }
    int seeks() const { return seeks_; }
    int writes() const { return writes_; }
    int commits() const { return commits_; }
    // Every open's name, with " (read-only)" after it for an open for reading.
    const std::vector<std::string>& names_tried() const { return names_tried_; }

    OpenResult open(const char* name, FileAccess access) override;
    LockResult lock(int handle) override;
    IdentityResult identify(int handle) override;
    IdentityResult identify_path(const char* name) override;
    // The one file's directory holds it alone; any other directory is empty.
    Fault list_directory(const char* directory, NameSink& names) override;
    TransferResult read(int handle, std::uint8_t* buffer, std::size_t count) override;
    Fault seek(int handle, std::uint32_t offset) override;
    TransferResult write(int handle, const std::uint8_t* data, std::size_t count) override;
    Fault commit(int handle) override;
    Fault close(int handle) override;

private:
    static constexpr int the_handle = 5;
    bool fails(FailingCall call) const { return failing_[static_cast<std::size_t>(call)]; }
    int error_of(FailingCall call) const { return errors_[static_cast<std::size_t>(call)]; }
    FileIdentity identity() const;

    std::string name_;
    std::vector<std::uint8_t> image_;
    static constexpr std::size_t call_kinds = static_cast<std::size_t>(FailingCall::short_later_write) + 1;
    std::array<bool, call_kinds> failing_{};
    std::array<int, call_kinds> errors_{};
    int write_refusal_ = 0;
    bool open_ = false;
    bool read_only_ = false;
    bool locked_elsewhere_ = false;
    std::uint64_t inode_ = 1;          // of the file open now
    std::uint64_t opened_inode_ = 1;   // of the file the handle holds
    std::int64_t modified_ = 0;
    std::size_t position_ = 0;
    int opens_ = 0;
    int reads_ = 0;
    int seeks_ = 0;
    int writes_ = 0;
    int commits_ = 0;
    std::vector<std::string> names_tried_;
};

}  // namespace quillmar
