#include "host/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/png_chunk.h"
#include "host/png_library.h"
#include "host/screenshot_over_picture.h"

namespace quillmar {

namespace {

// Shown at 4:3, a pixel of the 640x350 screen is 4/640 wide to 3/350 tall,
// 350 to 480. pHYs gives the pixels per unit along x and along y, a pixel
// being 1/x of a unit wide and 1/y tall, so x takes the 480 and y the 350:
// the screen comes out 640/480 units wide by 350/350 tall.
constexpr std::array<std::uint8_t, 21> screen_shape = png_pixel_shape_chunk(480, 350);

// libpng's output opens with the 8-byte signature and IHDR, 13 bytes of data
// in a chunk of 25; pHYs goes anywhere between IHDR and the image data.
constexpr std::size_t signature_and_header = 8 + 25;

// libpng would say only "Write Error" where the system said why (a full
// disk, a file-size limit): the file is written here, the errno kept.
Fault write_with_shape(std::FILE* file, const std::uint8_t* png, std::size_t size) {
    errno = 0;
    const bool written = std::fwrite(png, 1, signature_and_header, file) == signature_and_header &&
                         std::fwrite(screen_shape.data(), 1, screen_shape.size(), file) == screen_shape.size() &&
                         std::fwrite(png + signature_and_header, 1, size - signature_and_header, file) ==
                             size - signature_and_header;
    return written ? Fault{} : Fault::from_errno(errno != 0 ? errno : EIO);
}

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
    // Room for the least compressible screen, so that one pass always does;
    // left uninitialised, only the pages libpng fills are ever touched.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    const auto encoded = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    Fault fault;
    if (png.image_write_to_memory(&image, encoded.get(), &size, 0, frame.pixels.data(), PNG_IMAGE_ROW_STRIDE(image),
                                  nullptr) == 0) {
        // Copied: the message lives in the image record, freed below.
        fault = Fault::because(image.message[0] != '\0' ? image.message : "libpng failed");
    }
    png.image_free(&image);
    if (!fault) fault = write_with_shape(file, encoded.get(), size);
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
    // The settings were checked against the name the program was given; the
    // file it found may be another (its name in another case).
    if (enabled()) {
        if (const std::string over = screenshot_over(pattern_, opened.identity); !over.empty()) {
            refuse_over_picture(over);
            refused_from_the_open_ = true;
        }
    }
    shown_on_.file_opened(name, opened);
}

InputEvent Screenshots::wait_input(const ScreenFrame& frame) {
    if (refused_from_the_open_) return keys::esc;
    waiting_for_key(frame);
    return shown_on_.wait_input(frame);
}

void Screenshots::show(const ScreenFrame& frame) {
    if (refused_from_the_open_) return;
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
    if (enabled() && !numbered() && !refused_from_the_open_) take(last, pattern_);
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

void Screenshots::refuse_over_picture(const std::string& path) {
    if (fault_) return;
    fault_ = Fault::because("it would overwrite the picture");
    would_overwrite_picture_ = true;
    failed_path_ = path;
}

void Screenshots::take(const ScreenFrame& frame, const std::string& path) {
    if (names_the_picture(path)) {
        refuse_over_picture(path);
        return;
    }
    const Fault fault = write_png(path.c_str(), frame);
    if (fault && !fault_) {
        fault_ = fault;
        failed_path_ = path;
    }
}

}  // namespace quillmar
