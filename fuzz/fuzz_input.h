// How one fuzzer input becomes one run of the program. The framing keeps the
// file image in one piece, so that the fuzzer's mutations of a picture stay a
// picture, and puts the few choices of the run in three bytes of their own:
//
//   byte 0         bits 0-5: k, the number of keys (0 to 63);
//                  bit 6: the file is stored as "other.pcx", so nothing opens;
//                  bit 7: the file is stored as "pic.pcx", so only the retry
//                  with ".pcx" added finds it (otherwise it is "pic")
//   byte 1         bits 0-3: the file layer call that fails on purpose,
//                  1 to 8 name a FailingCall (open .. close), the rest none;
//                  bits 4-7: s, a length of s x 8,192 bytes that the file is
//                  stretched to by repeating the image's bytes after the
//                  128-byte header (when s is 0, or nothing follows the
//                  header, or the image is that long already, it stays)
//   byte 2         bits 0-1: the kind the header is stamped with (the bytes
//                  for Manufacturer, Encoding, BitsPerPixel and NPlanes that
//                  the image reaches): 1 four planes of one bit, 2 one plane
//                  of four bits (packed); 0 and 3 leave the image as it is
//   bytes 3 .. n-k-1  the file image
//   the last k bytes  the keys, each byte naming one key of the key table by
//                  its value modulo the table's size
//
// Stretching lets a small input stand for a file of up to 122,880 bytes, so
// that the refills of the 61,440-byte data window come up without inputs of
// tens of kilobytes; stamping keeps most mutated headers ones that are
// opened, in both layouts, while unstamped inputs try what is refused. The
// program is always given the argument "pic". A short input gives what it
// has: missing control bytes read as 0, and when fewer than k bytes follow
// them, all of them are keys and the image is empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_code.h"
#include "platform/memory_files.h"

namespace quillmar::fuzzing {

inline constexpr const char* argument = "pic";

struct FuzzInput {
    std::string stored_name;   // the name the file layer holds the image under
    FailingCall failing_call = FailingCall::none;
    std::vector<std::uint8_t> image;
    std::vector<KeyCode> keys;
};

FuzzInput split_fuzz_input(const std::uint8_t* data, std::size_t size);

}  // namespace quillmar::fuzzing
