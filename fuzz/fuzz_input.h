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
//                  of four bits (packed); 0 and 3 leave the image as it is;
//                  bits 2-4: what another program does to the file while
//                  the editor runs, 1 to 6 naming a WorldChange (truncated
//                  .. locked_elsewhere), 0 and 7 nothing; bits 5-7 unused
//   bytes 3-6      only when something is done to the file: byte 3, w, the
//                  wait for a key it is done at, w modulo k + 1 (the wait
//                  for key w, or the one after the keys ran out); bytes 4-5,
//                  a 16-bit number p (low byte first) for the length the
//                  file is cut to or the byte changed, taken modulo what the
//                  file has; byte 6, x, the bits that byte is flipped by
//   bytes 3 (or 7) .. n-k-1  the file image
//   the last k bytes  the keys, each byte naming one key of the key table by
//                  its value modulo the table's size
//
// Stretching lets a small input stand for a file of up to 122,880 bytes, so
// that the refills of the 61,440-byte data window come up without inputs of
// tens of kilobytes; stamping keeps most mutated headers ones that are
// opened, in both layouts, while unstamped inputs try what is refused. The
// program is always given the argument "pic". A short input gives what it
// has: missing control bytes read as 0, and when fewer than k bytes follow
// them, all of them are keys and the image is empty. Inputs whose byte 2
// has bits 2-7 clear are framed as before there was a world to change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/key_code.h"
#include "support/memory_files.h"

namespace quillmar::fuzzing {

inline constexpr const char* argument = "pic";

// What another program does to the picture's file at one wait for a key.
// The byte changed is the one at p modulo the header's length (or the
// file's, when shorter), or modulo the data's length past the header; the
// file put in the name is the file with the byte at p modulo its length
// changed. An x of 0, or data asked of a file with none, rewrites the file
// as it was: it is written to all the same. An editor cannot take the lock the program holds, so the
// other editor has held it from before the program opened the file.
enum class WorldChange { none, truncated, header_byte, data_byte, replaced, removed, locked_elsewhere };

struct WorldMove {
    WorldChange change = WorldChange::none;
    std::size_t at_wait = 0;        // 0 is the wait for the first key
    std::uint16_t position = 0;     // p
    std::uint8_t flipped_bits = 0;  // x
};

struct FuzzInput {
    std::string stored_name;   // the name the file layer holds the image under
    FailingCall failing_call = FailingCall::none;
    std::vector<std::uint8_t> image;
    std::vector<KeyCode> keys;
    WorldMove world;
};

FuzzInput split_fuzz_input(const std::uint8_t* data, std::size_t size);

}  // namespace quillmar::fuzzing
