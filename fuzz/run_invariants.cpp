#include "run_invariants.h"

#include <algorithm>

#include "expected_editing.h"
#include "picture/palette.h"
#include "picture/picture_header.h"
#include "picture/picture_stream.h"
#include "machine/bios_video.h"
#include "machine/file_layer.h"

namespace quillmar::fuzzing {

namespace {

constexpr std::size_t colormap_end = colormap_offset + colormap_size;

bool in_colormap(std::size_t offset) { return offset >= colormap_offset && offset < colormap_end; }

std::string at_offset(const std::string& what, std::size_t offset) {
    return what + " at offset " + std::to_string(offset);
}

std::string broken_file_invariant(const FuzzInput& input, const FuzzRun& run) {
    const std::vector<std::uint8_t>& before = input.image;
    const std::vector<std::uint8_t>& after = run.image;
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
        if (!in_colormap(i) && before[i] != after[i]) return at_offset("a byte outside the colour map changed", i);
    }
    if (before.size() >= colormap_end ? after.size() != before.size()
                                      : after.size() != before.size() && after.size() != colormap_end) {
        return "the file's length changed from " + std::to_string(before.size()) + " to " +
               std::to_string(after.size());
    }
    return {};
}

// A colour map byte after a save: as it was while its component's level (its
// top two bits) is the edited one, else the edited level's byte, 55h a step.
std::uint8_t saved_byte(std::uint8_t before, unsigned edited_level) {
    return (before >> 6) == edited_level ? before : static_cast<std::uint8_t>(0x55 * edited_level);
}

std::string broken_save_invariant(const FuzzInput& input, const FuzzRun& run, const ExpectedEditing& editing) {
    if (!editing.saved) {
        if (run.writes != 0) return "the file was written although the editing did not end with Enter";
        return {};
    }
    if (run.exit_code != 0) return {};   // a save that failed on purpose
    if (run.writes == 0) return "Enter ended the editing but nothing was written";
    for (std::size_t i = 0; i < colormap_entries; ++i) {
        const unsigned value = editing.palette[i];
        // Red is bits 5 (low) and 2 (high), green 4 and 1, blue 3 and 0.
        const unsigned levels[3] = {(value >> 5 & 1u) | (value >> 1 & 2u), (value >> 4 & 1u) | (value & 2u),
                                    (value >> 3 & 1u) | (value << 1 & 2u)};
        for (std::size_t component = 0; component < 3; ++component) {
            const std::size_t offset = colormap_offset + 3 * i + component;
            const std::uint8_t before = offset < input.image.size() ? input.image[offset] : 0;
            if (run.image[offset] != saved_byte(before, levels[component])) {
                return at_offset("a colour map byte is not the edited level or the byte as it was", offset);
            }
        }
    }
    return {};
}

// Every write the program ever asks for, whatever happened to the file.
std::string broken_write_range(const FuzzRun& run) {
    for (const RecordedWrite& write : run.write_log) {
        if (write.offset < colormap_offset || write.offset + write.count > colormap_end) {
            return at_offset("a write of " + std::to_string(write.count) + " bytes reaching outside the colour map",
                             write.offset);
        }
    }
    return {};
}

// Once another program changed the file, or put another in its name, or
// removed it, nothing of it is the program's to write.
std::string broken_changed_file_invariant(const FuzzRun& run) {
    for (const RecordedWrite& write : run.write_log) {
        if (write.after_change) return at_offset("a write after another program changed the file", write.offset);
    }
    if (run.image != run.image_after_change) return "the file is not as the other program left it";
    return {};
}

// A second editor holds the lock: the program may look, never write.
std::string broken_locked_file_invariant(const FuzzRun& run) {
    if (run.opened_as && *run.opened_as != WriteAccess::in_use) {
        return "a file another editor holds was opened for writing";
    }
    if (run.writes != 0) return "a file another editor holds was written";
    return {};
}

// A 16-colour PCX picture: ZSoft, run-length encoded, 4 planes of 1 bit or
// 1 plane of 4 bits. Every other file is refused.
bool is_opened_kind(const std::vector<std::uint8_t>& image) {
    if (image.size() < header_size) return false;
    const bool planes = image[65] == 4 && image[3] == 1;
    const bool packed = image[65] == 1 && image[3] == 4;
    return image[0] == 0x0A && image[2] == 1 && (planes || packed);
}

}  // namespace

std::string broken_invariant(const FuzzInput& input, const FuzzRun& run) {
    if (run.exit_code != 0 && run.exit_code != 1) return "exit code " + std::to_string(run.exit_code);
    if (run.left_open) return "the file is left open";
    if (run.video_mode_at_end != text_mode_03h) return "the display mode found at start is not back";

    const bool opens = input.stored_name == argument || input.stored_name == std::string(argument) + ".pcx";
    const bool refused = !opens || input.failing_call == FailingCall::open || !is_opened_kind(input.image);
    if (refused && (run.writes != 0 || run.exit_code != 1)) {
        return "a file that cannot be opened, or is not a 16-colour PCX picture, was not refused";
    }
    // The save reads the header back before it writes, so a read or a seek
    // that fails leaves the file unwritten; a later read that fails ends a
    // picture that needs a second window of data, and every save.
    const FailingCall call = input.failing_call;
    const bool fails_before_writing = call == FailingCall::open || call == FailingCall::first_read ||
                                      call == FailingCall::later_read || call == FailingCall::seek;
    if (fails_before_writing && run.writes != 0) return "the file was written although a read or a seek failed";
    if (std::string broken = broken_write_range(run); !broken.empty()) return broken;
    const bool locked = input.world.change == WorldChange::locked_elsewhere;
    if (locked) {
        if (std::string broken = broken_locked_file_invariant(run); !broken.empty()) return broken;
    }
    if (run.world_changed) {
        if (std::string broken = broken_changed_file_invariant(run); !broken.empty()) return broken;
    } else if (std::string broken = broken_file_invariant(input, run); !broken.empty()) {
        return broken;
    }

    const ExpectedEditing editing = expected_editing(input.image, input.keys);
    // The program waits for no key after Enter, so a change that came at
    // all came before the save.
    const bool save_refused_by_world = editing.saved && (run.world_changed || locked);
    if (!refused && save_refused_by_world && run.exit_code != 1) {
        return "a save into a file another program changed, or another editor holds, was not refused";
    }
    // A write that lands part of the colour map and calls it done is a failed save.
    if (!refused && editing.saved && call == FailingCall::short_write_without_error && run.exit_code != 1) {
        return "a save whose write landed only part of the colour map was not reported";
    }
    if (!refused && call == FailingCall::none && !save_refused_by_world && run.exit_code != 0) {
        return "a run with nothing failing ended with exit code 1";
    }
    return broken_save_invariant(input, run, editing);
}

}  // namespace quillmar::fuzzing
