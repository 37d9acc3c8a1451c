// What a person answered when the program asked, through whatever front end
// shows its screen, whether to read the picture's file again.
#pragma once

namespace quillmar {

enum class PersonAnswer {
    nobody_there,   // told to nobody: no window, a key script, a test
    go_on,          // told, and the editing goes on as it was
    reload,         // read the file again, the edits dropped
};

}  // namespace quillmar
