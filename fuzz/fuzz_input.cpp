/*
 * Cuts one fuzzer input into the choices, picture and keys of a single run. The leading control
 * bytes are decoded first, because the third one decides whether four more follow and so where the
 * image begins. Keys are taken from the tail, and what lies between becomes the image, which is
 * then stamped and stretched. Reads are bounded by the size, so an input of any length gives a
 * complete result.
 */
#include "fuzz_input.h"

#include <algorithm>
#include <array>
#include <utility>

#include "picture/picture_stream.h"

namespace quillmar::fuzzing {

namespace {

constexpr std::size_t control_bytes = 3;
constexpr std::size_t world_move_bytes = 4;
constexpr std::uint8_t key_count_bits = 0x3F;
constexpr std::uint8_t stored_elsewhere_bit = 0x40;
constexpr std::uint8_t stored_with_extension_bit = 0x80;
constexpr std::size_t stretch_step = 8192;

// The editor's own keys, keys it passes over with and without a character,
// and the two that end it. Keys the editor ignores still redraw the grid.
const std::array<KeyCode, 12> key_table = {
    keys::up, keys::down, keys::left, keys::right, keys::space, keys::enter, keys::esc,
    key_for_character('q'), keys::function_key(1), keys::home, keys::tab, keys::backspace};

// The low four bits of byte 1 index this table, so reordering it changes what inputs already kept
// stand for.
constexpr std::array<FailingCall, 10> failing_calls = {
    FailingCall::none,  FailingCall::open,        FailingCall::first_read,
    FailingCall::later_read, FailingCall::seek,   FailingCall::write,
    FailingCall::short_write, FailingCall::commit, FailingCall::close,
    FailingCall::short_write_without_error};

// Repeats the bytes after the header until the image is `length` long.
void stretch(std::vector<std::uint8_t>& image, std::size_t length) {
    // With nothing after the header, data_bytes would be 0 and the modulo below would divide by
    // it.
    if (image.size() <= header_size || image.size() >= length) return;
    const std::size_t data_bytes = image.size() - header_size;
    image.reserve(length);
    for (std::size_t at = image.size(); at < length; ++at) {
        // The modulo keeps the source within the original data: for 130 bytes, data_bytes is 2 and
        // offset 131 copies offset 129.
        image.push_back(image[header_size + (at - header_size) % data_bytes]);
    }
}

// Manufacturer (0), Encoding (2), BitsPerPixel (3) and NPlanes (65) of the
// two kinds that are opened.
void stamp_header(std::vector<std::uint8_t>& image, std::uint8_t kind) {
    if (kind != 1 && kind != 2) return;
    const std::array<std::pair<std::size_t, std::uint8_t>, 4> fields = {
        {{0, 0x0A}, {2, 1}, {3, kind == 1 ? 1 : 4}, {65, kind == 1 ? 4 : 1}}};
    for (const auto& [offset, value] : fields) {
        // A short image takes only the fields it reaches and is not lengthened.
        if (offset < image.size()) image[offset] = value;
    }
}

// Eight entries cover each value of the three-bit index, so the lookup needs no bounds check.
constexpr std::array<WorldChange, 8> world_changes = {
    WorldChange::none,     WorldChange::truncated, WorldChange::header_byte,      WorldChange::data_byte,
    WorldChange::replaced, WorldChange::removed,   WorldChange::locked_elsewhere, WorldChange::none};

}  // namespace

FuzzInput split_fuzz_input(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t choices = size > 0 ? data[0] : 0;
    const std::uint8_t file_layer_choices = size > 1 ? data[1] : 0;
    const std::uint8_t header_kind = size > 2 ? data[2] & 3 : 0;
    const WorldChange change = world_changes[size > 2 ? (data[2] >> 2) & 7 : 0];
    const std::size_t controls = control_bytes + (change == WorldChange::none ? 0 : world_move_bytes);
    // Missing bytes of the world's move read as 0, as the others do.
    std::array<std::uint8_t, world_move_bytes> move{};
    for (std::size_t i = 0; i < move.size() && control_bytes + i < std::min(size, controls); ++i) {
        move[i] = data[control_bytes + i];
    }
    const std::size_t rest = size > controls ? size - controls : 0;
    // Keys have first claim on what is left: with 20 bytes, no world change and k of 5, rest is 17
    // and the image gets 12.
    const std::size_t key_count = std::min<std::size_t>(choices & key_count_bits, rest);
    const std::uint8_t* image = data + std::min(size, controls);
    const std::uint8_t* keys = image + (rest - key_count);

    FuzzInput input;
    input.world.change = change;
    // Uses the clamped key count: with 5 keys, a byte of 13 gives wait 1.
    input.world.at_wait = move[0] % (key_count + 1);
    input.world.position = static_cast<std::uint16_t>(move[1] | move[2] << 8);
    input.world.flipped_bits = move[3];
    // Bit 6 wins when both name bits are set.
    if (choices & stored_elsewhere_bit) {
        input.stored_name = "other.pcx";
    } else if (choices & stored_with_extension_bit) {
        input.stored_name = std::string(argument) + ".pcx";
    } else {
        input.stored_name = argument;
    }
    const std::size_t call = file_layer_choices & 0x0F;
    // Values 10 to 15 lie past the table and fail nothing.
    input.failing_call = call < failing_calls.size() ? failing_calls[call] : FailingCall::none;
    input.image.assign(image, keys);
    stamp_header(input.image, header_kind);
    stretch(input.image, (file_layer_choices >> 4) * stretch_step);
    for (const std::uint8_t* key = keys; key != keys + key_count; ++key) {
        // A byte of 17 gives index 5, Enter.
        input.keys.push_back(key_table[*key % key_table.size()]);
    }
    return input;
}

}  // namespace quillmar::fuzzing
