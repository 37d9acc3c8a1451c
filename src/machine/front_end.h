// A front end shows the emulated screen to a person and brings their keys.
// It is handed frames as the monitor gets them, never the card. This base
// class is the headless one: it keeps no window, looks at no frame, and a
// person who is not there has nothing to type but Esc.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>

#include "machine/fault.h"
#include "machine/file_layer.h"
#include "machine/input_event.h"
#include "machine/key_code.h"
#include "machine/person_answer.h"
#include "machine/program_status.h"
#include "machine/screen_frame.h"

namespace quillmar {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Whether it looks at the frames: the PC scans the screen out only for
    // a front end that does.
    virtual bool shows_frames() const { return false; }
    // The card is now in mode 10h. A fault means no screen can be shown; the
    // window learns that only when it opens, as screen_fault.
    virtual Fault entered_graphics_mode() { return {}; }
    // The card is about to leave mode 10h; `last` is its last screen.
    virtual void leaving_graphics_mode(const ScreenFrame& /*last*/) {}
    // Show the screen and wait for the next key typed into it.
    virtual KeyCode wait_key(const ScreenFrame&) { return keys::esc; }
    // The same, for a front end that takes clicks too.
    virtual InputEvent wait_input(const ScreenFrame& frame) { return wait_key(frame); }
    // Show the screen without waiting: the key comes from the key script. A
    // screen that cannot be shown is a screen_fault as at a wait.
    virtual void show(const ScreenFrame&) {}
    // DOS opened the picture file under this name; `opened.access` says
    // whether the save may write to it.
    virtual void file_opened(const char* /*name*/, const OpenResult& /*opened*/) {}
    // The program says what it is doing, for the title.
    virtual void status_changed(const ProgramStatus& /*status*/) {}
    // Shows `text` to the person, who reads it before the program goes on;
    // false when there is nobody to show it to.
    virtual bool tell_person(const char* /*text*/) { return false; }
    // Tells the person that the file was changed by another program, and
    // asks whether to read it again (the edits dropped) or go on editing;
    // where nobody can answer, the text is only told.
    virtual PersonAnswer offer_reload(const char* text) {
        return tell_person(text) ? PersonAnswer::go_on : PersonAnswer::nobody_there;
    }
    // F1: the keys, for the person to read.
    virtual void show_help() {}
    // Ctrl+C and Ctrl+V: the system's clipboard, where the front end has
    // one. Without one (a headless run) the text is kept for the run alone,
    // so that a key script can copy a colour from one register to another.
    // The text pasted is cut to fit `capacity` with its NUL; false when
    // there is none.
    virtual bool copy_text(const char* text) {
        std::snprintf(run_clipboard_.data(), run_clipboard_.size(), "%s", text);
        return true;
    }
    virtual bool paste_text(char* text, std::size_t capacity) {
        if (run_clipboard_[0] == '\0' || capacity == 0) return false;
        std::snprintf(text, capacity, "%s", run_clipboard_.data());
        return true;
    }
    // A line the program wrote on standard error.
    virtual void error_reported(const char* /*line*/) {}
    // Why the screen could not be shown at a wait for a key, if it could
    // not; that wait and every later one in this mode gave Esc.
    virtual Fault screen_fault() const { return {}; }

private:
    std::array<char, 64> run_clipboard_{};
};

}  // namespace quillmar
