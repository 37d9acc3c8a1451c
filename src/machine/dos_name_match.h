// DOS found a file whatever the case its name was typed in; on Linux names
// that differ only in case are different files. When no file has the exact
// name, the last part of the path is matched against the names in its
// directory, ignoring the case of the ASCII letters, as DOS did.
#pragma once

#include <array>
#include <cstddef>

#include "machine/fault.h"
#include "machine/file_layer.h"

namespace quillmar {

// Where the last part of a path begins: after its last '/', else at 0.
std::size_t last_part_offset(const char* path);

// The same bytes, but that an ASCII letter may be in either case.
bool same_ignoring_ascii_case(const char* a, const char* b);

// Gathers the names of a directory that match one name ignoring case: how
// many there are, and the first few in byte order for the message.
class CaseMatches final : public NameSink {
public:
    // Keeps its own copy of `wanted`.
    explicit CaseMatches(const char* wanted);

    void take(const char* name) override;

    const char* wanted() const { return wanted_.data(); }
    std::size_t count() const { return count_; }
    // The first match in byte order; when there is one, the one.
    const char* first() const { return kept_[0].data(); }
    // "several files match when case is ignored (A, B)": as many of the
    // names as fit in one line of a fault, and how many more there are.
    Fault ambiguity() const;

private:
    static constexpr std::size_t name_capacity = 256;   // NAME_MAX and the NUL
    static constexpr std::size_t kept_names = 8;

    std::array<char, name_capacity> wanted_{};   // empty when too long to be a name
    std::size_t wanted_length_;
    std::size_t count_ = 0;
    std::array<std::array<char, name_capacity>, kept_names> kept_{};
};

}  // namespace quillmar
