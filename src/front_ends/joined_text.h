// Texts made of several string constants at compile time, so that a part
// the window and the page both show is written once.
#pragma once

#include <array>
#include <cstddef>

namespace quillmar {

template <std::size_t... sizes>
constexpr std::array<char, (sizes + ... + 1) - sizeof...(sizes)> joined_text(const char (&... parts)[sizes]) {
    std::array<char, (sizes + ... + 1) - sizeof...(sizes)> text{};
    std::size_t at = 0;
    const auto append = [&](const char* part, std::size_t size) {
        for (std::size_t i = 0; i + 1 < size; ++i) text[at++] = part[i];
    };
    (append(parts, sizes), ...);
    return text;
}

}  // namespace quillmar
