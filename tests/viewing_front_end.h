// A headless front end that gives the events of a script, then Esc, and
// keeps at every wait what the screen showed and what the title said.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "front_ends/window_title.h"
#include "recording_front_end.h"

namespace quillmar::testing {

class ViewingFrontEnd : public RecordingFrontEnd {
public:
    explicit ViewingFrontEnd(std::vector<InputEvent> events) : RecordingFrontEnd({}), events_(std::move(events)) {}

    InputEvent wait_input(const ScreenFrame&) override {
        if (card_ != nullptr) snapshots.push_back(snapshot_of(*card_));
        titles.push_back(window_title("pic.pcx", WriteAccess::granted, status_));
        return next_ < events_.size() ? events_[next_++] : InputEvent(keys::esc);
    }
    void status_changed(const ProgramStatus& status) override { status_ = status; }

    std::vector<std::string> titles;

private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
    ProgramStatus status_;
};

}  // namespace quillmar::testing
