// --colours=FIRST-LAST: the entries of a longer palette to take, counted
// from 1 as palette tools number them.
#pragma once

namespace quillmar {

struct ColourRange {
    int first = 0;   // 0: the whole palette
    int last = 0;

    bool whole() const { return first == 0; }
    int count() const { return whole() ? 0 : last - first + 1; }
    friend constexpr bool operator==(const ColourRange&, const ColourRange&) = default;
};

}  // namespace quillmar
