#include "host/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/png_library.h"

namespace quillmar {

namespace {

Fault write_png_to(std::FILE* file, const ScreenFrame& frame) {
    static_assert(sizeof(Rgb) == 3, "a frame row is written as RGB bytes");
    PngLibrary png;
    if (Fault fault; !load_png_library(png, fault)) {
        std::fclose(file);
        return fault;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = screen_width;
    image.height = screen_height;
    image.format = PNG_FORMAT_RGB;
    Fault fault;
    errno = 0;
    if (png.image_write_to_stdio(&image, file, 0, frame.pixels.data(), PNG_IMAGE_ROW_STRIDE(image),
                                 nullptr) == 0) {
        const int write_error = std::ferror(file) ? errno : 0;
        // libpng says only "Write Error" where the system said why (a full
        // disk, a file-size limit). Its message is copied: it lives in the
        // image record, freed below.
        fault = write_error != 0 ? Fault::from_errno(write_error)
                                 : Fault::because(image.message[0] != '\0' ? image.message : "libpng failed");
    }
    png.image_free(&image);
    // Most write errors (a full disk) show only when the buffer is flushed.
    errno = 0;
    if (std::fclose(file) != 0 && !fault) fault = Fault::from_errno(errno != 0 ? errno : EIO);
    return fault;
}

// The permissions a new file gets, as the user's umask makes them.
mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

Fault write_png(const char* path, const ScreenFrame& frame) {
    std::string target = path;
    struct stat status {};
    if (lstat(path, &status) == 0 && S_ISLNK(status.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path, resolved) != nullptr) target = resolved;
    }
    const bool exists = stat(target.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        // A device or a pipe is written as it is; a folder refuses the open.
        std::FILE* file = std::fopen(target.c_str(), "wbe");
        if (file == nullptr) return Fault::from_errno(errno);
        return write_png_to(file, frame);
    }

    std::string temporary = target + ".XXXXXX";
    const int handle = mkostemp(temporary.data(), O_CLOEXEC);
    if (handle < 0) return Fault::from_errno(errno);
    // mkostemp makes the file for its owner alone; a screenshot gets the
    // permissions of the file it replaces, or of any new file.
    (void)fchmod(handle, exists ? (status.st_mode & 07777) : new_file_mode());
    std::FILE* file = fdopen(handle, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(handle);
        unlink(temporary.c_str());
        return Fault::from_errno(error);
    }
    Fault fault = write_png_to(file, frame);
    if (!fault && std::rename(temporary.c_str(), target.c_str()) != 0) fault = Fault::from_errno(errno);
    if (fault) unlink(temporary.c_str());
    return fault;
}

void Screenshots::file_opened(const char* name, const OpenResult& opened) {
    picture_open_ = true;
    picture_name_ = name;
    picture_ = opened.identity;
    shown_on_.file_opened(name, opened);
}

KeyCode Screenshots::wait_key(const ScreenFrame& frame) {
    waiting_for_key(frame);
    return shown_on_.wait_key(frame);
}

InputEvent Screenshots::wait_input(const ScreenFrame& frame) {
    waiting_for_key(frame);
    return shown_on_.wait_input(frame);
}

void Screenshots::show(const ScreenFrame& frame) {
    waiting_for_key(frame);
    shown_on_.show(frame);
}

void Screenshots::waiting_for_key(const ScreenFrame& frame) {
    if (!numbered()) return;
    // The pattern is the user's text, not a format: only its first %d changes.
    std::string path = pattern_;
    path.replace(path.find("%d"), 2, std::to_string(next_number_++));
    take(frame, path);
}

void Screenshots::leaving_graphics_mode(const ScreenFrame& last) {
    if (enabled() && !numbered()) take(last, pattern_);
    shown_on_.leaving_graphics_mode(last);
}

bool Screenshots::names_the_picture(const std::string& path) const {
    if (!picture_open_) return false;
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        return status.st_dev == picture_.device && status.st_ino == picture_.inode;
    }
    // Gone since it was opened: the name still is the picture's.
    return path == picture_name_;
}

void Screenshots::take(const ScreenFrame& frame, const std::string& path) {
    Fault fault;
    const bool refused = names_the_picture(path);
    if (refused) {
        fault = Fault::because("it would overwrite the picture");
    } else {
        fault = write_png(path.c_str(), frame);
    }
    if (fault && !fault_) {
        fault_ = fault;
        would_overwrite_picture_ = refused;
        failed_path_ = path;
    }
}

}  // namespace quillmar
