// The files of the page: the one picture the person opened, as the browser
// handed it over. With a handle the browser lets the page write (the File
// System Access API), reads and the save go to the file on the disk itself,
// and every check of the save sees what the disk holds now; a picture
// chosen without one is read as it was chosen, and its save is handed to the
// person as a download of the whole file under its own name.
#pragma once

#include <cstdint>
#include <string>

#include "machine/file_layer.h"

namespace quillmar {

class BrowserFiles final : public FileLayer {
public:
    // The picture the page has now; `serial` tells one opened picture from
    // another, as an inode would.
    BrowserFiles(std::string picture_name, std::uint64_t serial)
        : picture_name_(std::move(picture_name)), serial_(serial) {}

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
    static constexpr int the_handle = 3;
    bool is_open(int handle) const { return open_ && handle == the_handle; }
    IdentityResult identity_now();

    std::string picture_name_;
    std::uint64_t serial_;
    bool open_ = false;
    std::uint64_t position_ = 0;
};

}  // namespace quillmar
