// What the person gives the program at a wait in the picture mode: a key,
// as the BIOS keyboard service gives it, a click of the mouse's left button
// on a pixel of the 640x350 screen, as the mouse service gives it, or notches
// of its wheel turned over a pixel.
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
    // `notches` above 0 turned away from the person (up, or with Shift
    // left), below 0 towards them.
    static constexpr InputEvent wheel_at(std::int16_t x, std::int16_t y, std::int16_t notches, bool sideways) {
        InputEvent event;
        event.wheel = notches;
        event.sideways = sideways;
        event.x = x;
        event.y = y;
        return event;
    }
    bool is_key() const { return !click && wheel == 0; }

    KeyCode key;          // when not a click
    bool click = false;
    std::int16_t x = 0;   // screen pixel of the click, 0 to 639
    std::int16_t y = 0;   // 0 to 349
    std::int16_t wheel = 0;   // notches of a turn of the wheel; 0 for a key or a click
    bool sideways = false;    // Shift held with the wheel
    friend constexpr bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace quillmar
