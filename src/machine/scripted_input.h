// What a key script types and clicks before the person, kept as runs, an
// event and how many times it comes: "Right*100000" takes the room of one
// key, not of a hundred thousand. The events are taken in order, one at a
// time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/input_event.h"

namespace quillmar {

struct InputRun {
    InputEvent event;
    std::uint32_t count = 0;
    friend bool operator==(const InputRun&, const InputRun&) = default;
};

class ScriptedInput {
public:
    ScriptedInput() = default;
    // Each event once, in order, as a list of keys gives them.
    ScriptedInput(const std::vector<InputEvent>& events) { assign(events.begin(), events.end()); }   // NOLINT: a list of keys is a script

    template <typename Iterator>
    void assign(Iterator first, Iterator last) {
        runs_.clear();
        rewind();
        for (; first != last; ++first) add(*first, 1);
    }
    // `count` more of `event` after what the script holds; the same event
    // as the last run's lengthens that run.
    void add(InputEvent event, std::uint32_t count) {
        if (count == 0) return;
        if (!runs_.empty() && runs_.back().event == event && runs_.back().count <= UINT32_MAX - count) {
            runs_.back().count += count;
            return;
        }
        runs_.push_back({event, count});
    }

    const std::vector<InputRun>& runs() const { return runs_; }
    bool exhausted() const { return next_run_ == runs_.size(); }
    // The next event; only when not exhausted.
    InputEvent take() {
        const InputRun& run = runs_[next_run_];
        if (++taken_ == run.count) {
            ++next_run_;
            taken_ = 0;
        }
        return run.event;
    }
    void rewind() {
        next_run_ = 0;
        taken_ = 0;
    }

private:
    std::vector<InputRun> runs_;
    std::size_t next_run_ = 0;
    std::uint32_t taken_ = 0;   // of the next run
};

}  // namespace quillmar
