// libpng, loaded the first time a screenshot is written: a run that takes
// none never maps it, nor the zlib and libm it brings.
#pragma once

#include <png.h>

#include "machine/fault.h"

namespace quillmar {

struct PngLibrary {
    decltype(&png_image_write_to_memory) image_write_to_memory = nullptr;
    decltype(&png_image_free) image_free = nullptr;
};

// The library's calls, the library staying loaded for the rest of the run;
// false, with the loader's reason in `fault`, when it cannot be loaded.
bool load_png_library(PngLibrary& library, Fault& fault);

}  // namespace quillmar
