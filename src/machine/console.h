// The terminal the program was started from, as the keyboard service knows
// it before the picture mode: the usage banner waits there for its key.
#pragma once

namespace quillmar {

class Console {
public:
    // Waits for one keystroke, or for the input's end.
    virtual void wait_keystroke() = 0;

protected:
    ~Console() = default;
};

}  // namespace quillmar
