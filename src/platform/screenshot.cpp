#include "platform/screenshot.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

namespace quillmar {

Fault write_png(const char* path, const ScreenFrame& frame) {
    static_assert(sizeof(Rgb) == 3, "a frame row is written as RGB bytes");
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return Fault::from_errno(errno);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = screen_width;
    image.height = screen_height;
    image.format = PNG_FORMAT_RGB;
    Fault fault;
    if (png_image_write_to_stdio(&image, file, 0, frame.pixels.data(), PNG_IMAGE_ROW_STRIDE(image),
                                 nullptr) == 0) {
        // Copied: the message lives in the image record, freed below.
        fault = Fault::because(image.message[0] != '\0' ? image.message : "libpng failed");
    }
    png_image_free(&image);
    struct stat written {};
    const bool regular = fstat(fileno(file), &written) == 0 && S_ISREG(written.st_mode);
    // Most write errors (a full disk) show only when the buffer is flushed.
    errno = 0;
    if (std::fclose(file) != 0 && !fault) fault = Fault::from_errno(errno);
    // Half a picture is no screenshot; but a device named as the file stays.
    if (fault && regular) std::remove(path);
    return fault;
}

void Screenshots::waiting_for_key(const EgaCard& card) {
    if (!numbered()) return;
    // The pattern is the user's text, not a format: only its first %d changes.
    std::string path = pattern_;
    path.replace(path.find("%d"), 2, std::to_string(next_number_++));
    take(card, path);
}

void Screenshots::leaving_graphics_mode(const EgaCard& card) {
    if (enabled() && !numbered()) take(card, pattern_);
}

void Screenshots::take(const EgaCard& card, const std::string& path) {
    // 672 KB, kept off the stack.
    auto frame = std::make_unique<ScreenFrame>();
    scan_out(card, *frame);
    const Fault fault = write_png(path.c_str(), *frame);
    if (fault && !fault_) {
        fault_ = fault;
        failed_path_ = path;
    }
}

}  // namespace quillmar
