// SIGINT and SIGTERM while the window is open. SDL would turn either into an
// SDL_QUIT that does not say which came, and a handler of the program's own
// cannot wake SDL's wait. So they are held back from every thread, SDL's
// included, and read by a thread of their own, which hands each to the
// window's wait as an event naming it: the run they end can then say what
// ended it, and end by it.
#pragma once

#include <SDL.h>

#include <csignal>
#include <thread>

namespace quillmar {

class QuitSignals final {
public:
    // Holds the signals back from this thread and every thread it starts
    // from now on: before SDL starts its own.
    QuitSignals();
    // Lets them through again as before: one that came after the reading
    // stopped then ends the program as it would have.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the signals could not be held back and read; SDL's own
    // handling of them then stands.
    bool held() const { return signals_ >= 0; }
    // From SDL's start: each signal becomes an SDL event of `event_type`
    // with the signal's number as its code. False when no thread could read.
    bool start_reading(Uint32 event_type);
    // Before SDL stops: no event is handed to it after.
    void stop_reading();

private:
    void read_signals(Uint32 event_type) const;

    sigset_t quitting_{};
    sigset_t before_{};
    int signals_ = -1;   // their signalfd
    int stop_ = -1;      // an eventfd that ends the reading
    std::thread reader_;
};

}  // namespace quillmar
