// Screenshots of the emulated screen as PNG files, 640x350, one pixel per
// EGA pixel. A name holding %d makes one numbered picture at every wait for a
// key in mode 10h, counted from 0; any other name one picture as the mode 10h
// screen is left. A screenshot never takes the place of the picture being
// edited, and one that fails leaves whatever its path held before.
#pragma once

#include <string>

#include "machine/ega_card.h"
#include "machine/fault.h"
#include "machine/file_layer.h"
#include "machine/screen_frame.h"

namespace quillmar {

// Writes the PNG into a new file beside `path` and renames it over `path`
// once it is complete. A path that names a device or a pipe is written to
// directly, and a link is followed to the file it leads to.
Fault write_png(const char* path, const ScreenFrame& frame);

class Screenshots {
public:
    explicit Screenshots(std::string pattern) : pattern_(std::move(pattern)) {}

    bool enabled() const { return !pattern_.empty(); }
    bool numbered() const { return pattern_.find("%d") != std::string::npos; }

    // DOS opened the picture: no screenshot may be written over it.
    void picture_opened(const char* name, const FileIdentity& identity);
    // The program waits for a key in mode 10h.
    void waiting_for_key(const EgaCard& card);
    // The mode 10h screen is about to be left.
    void leaving_graphics_mode(const EgaCard& card);

    // The first screenshot that could not be written, if any, and whether it
    // was refused because its path names the picture.
    const Fault& fault() const { return fault_; }
    bool would_overwrite_picture() const { return would_overwrite_picture_; }
    const std::string& failed_path() const { return failed_path_; }

private:
    void take(const EgaCard& card, const std::string& path);
    bool names_the_picture(const std::string& path) const;

    std::string pattern_;
    int next_number_ = 0;
    bool picture_open_ = false;
    std::string picture_name_;
    FileIdentity picture_;
    Fault fault_;
    bool would_overwrite_picture_ = false;
    std::string failed_path_;
};

}  // namespace quillmar
