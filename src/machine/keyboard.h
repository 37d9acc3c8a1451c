// The BIOS keyboard service's queue: the keys of the key script first, then
// the person's. In mode 10h the person types into the front end (a window,
// or nobody when headless); before that, on the usage path, into the
// terminal.
#pragma once

#include "machine/bios_video.h"
#include "machine/console.h"
#include "machine/input_event.h"
#include "machine/key_code.h"
#include "machine/scripted_input.h"

namespace quillmar {

// The screen at a wait for a key in mode 10h, for a scripted key as for a
// typed one: the PC shows it on the front end.
class ScreenAtKeyWait {
public:
    // Shows the screen before a scripted key; false when it cannot be shown.
    virtual bool show_for_scripted_key() = 0;
    // Shows the screen and waits for a key typed into it, or a click.
    virtual InputEvent wait_typed_input() = 0;

protected:
    ~ScreenAtKeyWait() = default;
};

class Keyboard {
public:
    Keyboard(const BiosVideo& bios, ScreenAtKeyWait& screen, Console& console, ScriptedInput script)
        : bios_(bios), screen_(screen), console_(console), script_(std::move(script)) {}

    // The next key; a click or a turn of the wheel in the picture mode is
    // passed over.
    KeyCode wait_key();
    // The next key or click: the mouse service's clicks come in the same
    // queue as the keys, in the order they were given.
    InputEvent wait_input();

private:
    const BiosVideo& bios_;
    ScreenAtKeyWait& screen_;
    Console& console_;
    ScriptedInput script_;
};

}  // namespace quillmar
