// What the person gives the program at a wait in the picture mode: a key,
// as the BIOS keyboard service gives it, or a click of the mouse's left
// button on a pixel of the 640x350 screen, as the mouse service gives it.
#pragma once

#include <cstdint>

#include "machine/key_code.h"

namespace quillmar {

struct InputEvent {
    constexpr InputEvent() = default;
    constexpr InputEvent(KeyCode pressed) : key(pressed) {}   // NOLINT: a key is an event
    static constexpr InputEvent click_at(std::int16_t x, std::int16_t y) {
        InputEvent event;
        event.click = true;
        event.x = x;
        event.y = y;
        return event;
    }

    KeyCode key;          // when not a click
    bool click = false;
    std::int16_t x = 0;   // screen pixel of the click, 0 to 639
    std::int16_t y = 0;   // 0 to 349
    friend constexpr bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace quillmar
