// The editor's cursor on the palette grid: the register's column (0 to 15,
// letters a to p) and the bit row (0 to 5, letters r g b R G B; row k shows
// bit 5 - k).
#pragma once

#include <cstdint>

namespace quillmar {

struct GridCursor {
    std::uint16_t column = 0;
    std::uint16_t row = 0;
};

}  // namespace quillmar
