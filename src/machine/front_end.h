// A front end shows the emulated screen to a person and brings their keys.
// This base class is the headless one: it keeps no window, and a person who
// is not there has nothing to type but Esc. The SDL window builds on it.
#pragma once

#include "machine/bios_video.h"
#include "machine/fault.h"
#include "machine/file_layer.h"
#include "machine/key_code.h"

namespace quillmar {

class FrontEnd : public ModeObserver {
public:
    // Show the card's screen and wait for the next key typed into it.
    virtual KeyCode wait_key(const EgaCard&) { return keys::esc; }
    // Show the card's screen without waiting: the key comes from the key
    // script. A screen that cannot be shown is a screen_fault as at a wait.
    virtual void show(const EgaCard&) {}
    // DOS opened the picture file under this name; `access` says whether
    // the save may write to it.
    virtual void file_opened(const char* /*name*/, WriteAccess /*access*/) {}
    // Why the screen could not be shown at a wait for a key, if it could
    // not; that wait and every later one in this mode gave Esc.
    virtual Fault screen_fault() const { return {}; }
};

}  // namespace quillmar
