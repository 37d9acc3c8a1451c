// Packed pixels (one plane of four bits, two pixels a byte, the left one in
// the high nibble) turned into the EGA's four plane-lines: bit p of pixels
// 8j to 8j + 7 makes byte j of plane p.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quillmar {

// The bytes of the plane-lines that `count` packed bytes make: eight pixels
// a plane byte.
constexpr std::size_t plane_bytes_of_packed(std::size_t count) { return (count + 3) / 4; }

// Writes plane_bytes_of_packed(count) bytes of plane p at planes + p x
// `plane_stride`, for p = 0 to 3. Pixels past the last packed byte, in a
// plane byte they share with pixels of the line, are 0.
void packed_to_planes(const std::uint8_t* packed, std::size_t count, std::uint8_t* planes,
                      std::size_t plane_stride);

}  // namespace quillmar
