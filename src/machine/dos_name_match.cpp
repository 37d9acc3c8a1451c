/*
 * Matches file names that differ from a typed one only in the case of ASCII letters. A CaseMatches
 * is built around the typed name, takes a directory's names one at a time, and then answers with
 * the count, the first match or a fault listing several. FaultLine builds that fault's text in a
 * buffer of fixed size.
 */
#include "machine/dos_name_match.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quillmar {

namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// One line of text in a fault's room; what does not fit is not added. The
// names go in as they are: whoever prints the fault shows them printable.
class FaultLine {
public:
    // Strictly less, so the last byte stays NUL and text() is terminated however much is added.
    bool fits(std::size_t length) const { return length_ + length < text_.size(); }
    void add(const char* text) {
        for (; *text != '\0' && fits(1); ++text) text_[length_++] = *text;
    }
    const char* text() const { return text_.data(); }

private:
    std::array<char, Fault::reason_capacity> text_{};
    std::size_t length_ = 0;
};

}  // namespace

// A path ending in '/' gives its own length, so the last part is then empty.
std::size_t last_part_offset(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? static_cast<std::size_t>(slash - path) + 1 : 0;
}

bool same_ignoring_ascii_case(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (lower_ascii(*a) != lower_ascii(*b)) return false;
    }
    // Both must have ended: "ab" against "ABC" stops at NUL against 'C' and is no match.
    return *a == *b;
}

CaseMatches::CaseMatches(const char* wanted) : wanted_length_(std::strlen(wanted)) {
    if (wanted_length_ < name_capacity) std::memcpy(wanted_.data(), wanted, wanted_length_ + 1);
}

void CaseMatches::take(const char* name) {
    if (wanted_length_ >= name_capacity || !same_ignoring_ascii_case(name, wanted_.data())) return;
    const std::size_t kept = std::min(count_, kept_names);
    ++count_;
    std::size_t at = 0;
    while (at < kept && std::strcmp(kept_[at].data(), name) < 0) ++at;
    // With 8 names kept, one that sorts after them all is counted but not stored; one that sorts
    // earlier pushes the last out.
    if (at == kept_names) return;
    for (std::size_t i = std::min(kept, kept_names - 1); i > at; --i) kept_[i] = kept_[i - 1];
    std::memcpy(kept_[at].data(), name, wanted_length_ + 1);
}

Fault CaseMatches::ambiguity() const {
    FaultLine line;
    line.add("several files match when case is ignored (");
    // Room is kept for the end, " and 12345 more)", whatever is shown.
    char more[40];
    // Measured with the full count, so none of the endings chosen below is longer than the room
    // held for it.
    const int more_length = std::snprintf(more, sizeof more, " and %zu more)", count_);
    std::size_t shown = 0;
    for (; shown < std::min(count_, kept_names); ++shown) {
        const char* name = kept_[shown].data();
        const std::size_t length = (shown > 0 ? 2 : 0) + std::strlen(name);
        if (!line.fits(length + static_cast<std::size_t>(more_length))) break;
        if (shown > 0) line.add(", ");
        line.add(name);
    }
    if (shown == 0) {
        std::snprintf(more, sizeof more, "%zu files)", count_);
    } else if (shown < count_) {
        std::snprintf(more, sizeof more, " and %zu more)", count_ - shown);
    } else {
        std::snprintf(more, sizeof more, ")");
    }
    line.add(more);
    return Fault::because(line.text());
}

}  // namespace quillmar
