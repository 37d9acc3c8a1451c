/*
 * Reads SIGINT and SIGTERM from a signalfd on a separate thread and pushes each one read as an SDL
 * event. The constructor blocks both and opens the descriptors, or leaves signals_ at -1, which
 * keeps start_reading from starting a thread. An eventfd wakes the thread when it has to end.
 */
#include "host/window/quit_signals.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <system_error>
#include <unistd.h>

namespace quillmar {

QuitSignals::QuitSignals() {
    sigemptyset(&quitting_);
    sigaddset(&quitting_, SIGINT);
    sigaddset(&quitting_, SIGTERM);
    if (pthread_sigmask(SIG_BLOCK, &quitting_, &before_) != 0) return;
    signals_ = signalfd(-1, &quitting_, SFD_CLOEXEC | SFD_NONBLOCK);
    stop_ = eventfd(0, EFD_CLOEXEC);
    // Both descriptors or neither: if one fails, the other is closed and the old mask restored.
    if (signals_ >= 0 && stop_ >= 0) return;
    if (signals_ >= 0) close(signals_);
    if (stop_ >= 0) close(stop_);
    signals_ = stop_ = -1;
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

QuitSignals::~QuitSignals() {
    // The reader polls both descriptors, so it is joined before they are closed.
    stop_reading();
    if (signals_ < 0) return;
    close(signals_);
    close(stop_);
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

bool QuitSignals::start_reading(Uint32 event_type) {
    if (signals_ < 0 || reader_.joinable()) return false;
    try {
        reader_ = std::thread([this, event_type] { read_signals(event_type); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void QuitSignals::stop_reading() {
    if (!reader_.joinable()) return;
    const std::uint64_t one = 1;
    // An interrupted write is retried, as the join waits for this wake-up.
    while (write(stop_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    reader_.join();
}

void QuitSignals::read_signals(Uint32 event_type) const {
    for (;;) {
        pollfd watched[2] = {{signals_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Checked before reading: a signal that arrives along with the stop stays pending for the
        // restored mask.
        if (watched[1].revents != 0 || (watched[0].revents & (POLLERR | POLLNVAL)) != 0) return;
        signalfd_siginfo taken{};
        if (read(signals_, &taken, sizeof taken) != static_cast<ssize_t>(sizeof taken)) continue;
        SDL_Event event{};
        event.type = event_type;
        event.user.code = static_cast<Sint32>(taken.ssi_signo);
        // SDL's queue is safe from any thread, and its wait wakes for it.
        (void)SDL_PushEvent(&event);
    }
}

}  // namespace quillmar
