// The files a batch has done, by device and inode, so that a file named twice,
// or under two names, is done once. The table is open-addressed in slots the
// caller gives: the ten-thousandth name is looked up as fast as the first.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "machine/file_layer.h"

namespace quillmar {

// A file by device and inode; all zero is a slot not taken, since no file
// has inode 0.
struct SeenSlot {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// The slots a batch of `files` names needs: a power of two, at most half full.
constexpr std::size_t seen_slots_for(std::size_t files) { return std::bit_ceil(2 * files + 2); }

class SeenFiles {
public:
    // `slots` has seen_slots_for(the names) entries, none taken.
    explicit SeenFiles(std::span<SeenSlot> slots) : slots_(slots) {}

    // True when the file was seen before; else it is noted, and false.
    bool seen_before(const FileIdentity& identity) {
        const std::size_t mask = slots_.size() - 1;
        const std::uint64_t hash = (identity.inode ^ (identity.device * 0x9E3779B97F4A7C15u)) * 0xBF58476D1CE4E5B9u;
        for (std::size_t at = static_cast<std::size_t>(hash >> 20) & mask;; at = (at + 1) & mask) {
            SeenSlot& slot = slots_[at];
            if (slot.device == 0 && slot.inode == 0) {
                slot = {identity.device, identity.inode};
                return false;
            }
            if (slot.device == identity.device && slot.inode == identity.inode) return true;
        }
    }

private:
    std::span<SeenSlot> slots_;
};

}  // namespace quillmar
