/*
 * Opens libpng at run time and looks up the two calls that PngLibrary holds, or hands back the
 * reason it could not.
 */
#include "host/png_library.h"

#include <dlfcn.h>

// Two steps are needed: # does not expand its argument, so the number must pass through
// QUILLMAR_SONAME first. A number of 16 gives "libpng16.so.16".
#define QUILLMAR_TEXT(x) #x
#define QUILLMAR_SONAME(number) "libpng" QUILLMAR_TEXT(number) ".so." QUILLMAR_TEXT(number)

namespace quillmar {

namespace {

// The library the headers are of, by the name its package installs.
constexpr const char* png_library_name = QUILLMAR_SONAME(PNG_LIBPNG_VER_SONUM);

}  // namespace

bool load_png_library(PngLibrary& library, Fault& fault) {
    void* handle = dlopen(png_library_name, RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) {
        library.image_write_to_memory =
            reinterpret_cast<decltype(library.image_write_to_memory)>(dlsym(handle, "png_image_write_to_memory"));
        library.image_free = reinterpret_cast<decltype(library.image_free)>(dlsym(handle, "png_image_free"));
        if (library.image_write_to_memory != nullptr && library.image_free != nullptr) return true;
    }
    const char* reason = dlerror();
    fault = Fault::because(reason != nullptr ? reason : "cannot load libpng");
    return false;
}

}  // namespace quillmar
