#include "host/window/window_screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/window/even_scaling.h"
#include "host/window/pictures_folder.h"
#include "host/window/window_geometry.h"

namespace quillmar {

namespace {

constexpr std::string_view unnamed = "quillmar";
// Room for "-NUMBER.png" within the 255 bytes a file's name may take.
constexpr std::size_t longest_base_name = 200;
// Past this many files of one name, something else is filling the folder.
constexpr int highest_number = 99999;

// The picture's name without its .pcx (any case).
std::string_view without_pcx(std::string_view name) {
    if (name.size() > 4 && name[name.size() - 4] == '.') {
        const std::string_view extension = name.substr(name.size() - 3);
        if ((extension[0] | 0x20) == 'p' && (extension[1] | 0x20) == 'c' && (extension[2] | 0x20) == 'x') {
            name.remove_suffix(4);
        }
    }
    return name;
}

// Cut to `length` bytes, never inside a UTF-8 character or a \xHH.
std::string_view cut(std::string_view name, std::size_t length) {
    if (name.size() <= length) return name;
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
    for (std::size_t back = 1; back <= 3 && back <= length; ++back) {
        if (name.substr(length - back).starts_with("\\x")) {
            length -= back;
            break;
        }
    }
    return name.substr(0, length);
}

struct NewFile {
    int handle = -1;
    std::string path;
    int error = 0;   // errno of the failed creation
};

// O_EXCL makes the check and the creation one step: a file that appears in
// between is not written over, and a link of the name is not followed.
NewFile create_first_free(const std::string& folder, const std::string& base) {
    const std::string start = folder + (folder.ends_with('/') ? "" : "/") + base + "-";
    NewFile file;
    for (int number = 1; number <= highest_number; ++number) {
        file.path = start + std::to_string(number) + ".png";
        do {
            file.handle = open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (file.handle < 0 && errno == EINTR);
        if (file.handle >= 0) return file;
        if (errno != EEXIST) {
            file.error = errno;
            return file;
        }
    }
    file.error = EEXIST;
    return file;
}

// The reason, or empty once the file is complete.
std::string write_png(int handle, PixelSize size, const std::vector<std::uint8_t>& pixels) {
    std::FILE* file = fdopen(handle, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(handle);
        return std::strerror(error);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size.width);
    image.height = static_cast<png_uint_32>(size.height);
    image.format = PNG_FORMAT_RGB;
    std::string reason;
    errno = 0;
    if (png_image_write_to_stdio(&image, file, 0, pixels.data(), 0, nullptr) == 0) {
        // libpng says only "Write Error" where the system says why.
        reason = std::ferror(file) && errno != 0 ? std::strerror(errno)
                 : image.message[0] != '\0'      ? image.message
                                                 : "libpng failed";
    }
    png_image_free(&image);
    errno = 0;
    // A full disk often shows only as the last of the file is written out.
    if (std::fclose(file) != 0 && reason.empty()) reason = std::strerror(errno != 0 ? errno : EIO);
    return reason;
}

}  // namespace

std::string screenshot_base_name(std::string_view picture_name) {
    std::string_view name = without_pcx(picture_name);
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    name = cut(name, longest_base_name);
    if (name.empty() || name == "." || name == "..") name = unnamed;
    return std::string(name);
}

std::string save_window_screenshot(const std::uint8_t* rgb, std::string_view picture_name) {
    const std::string folder = pictures_folder();
    if (folder.empty()) return "screenshot not saved: no pictures folder and no home folder are set";
    const PixelSize size = screenshot_size();
    std::vector<std::uint8_t> pixels(std::size_t(size.width) * std::size_t(size.height) * 3);
    scale_evenly(rgb, size, pixels);

    const std::string base = screenshot_base_name(picture_name);
    NewFile file = create_first_free(folder, base);
    if (file.handle < 0 && file.error == EEXIST) {
        return "screenshot not saved: " + folder + " has " + base + "-1.png to " + base + "-" +
               std::to_string(highest_number) + ".png already";
    }
    if (file.handle < 0) return "screenshot not saved: cannot create " + file.path + ": " + std::strerror(file.error);
    const std::string reason = write_png(file.handle, size, pixels);
    if (!reason.empty()) {
        // The file is ours, made just now: nothing of it is worth keeping.
        unlink(file.path.c_str());
        return "screenshot not saved: cannot write " + file.path + ": " + reason;
    }
    return "screenshot saved to " + file.path;
}

}  // namespace quillmar
