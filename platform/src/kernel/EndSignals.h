#pragma once
// SIGINT, SIGTERM and SIGHUP (the terminal closed) ask the desktop to end the session. The handler
// only writes a byte to a pipe and gives the signals back their default action, which is all it may
// safely do: a second Ctrl-C or SIGTERM, while the end is being asked about, ends the process at
// once; a second hang-up is ignored. The pipe is read outside the handler, by the caller or by a
// watching thread.

#include "kernel/files/UniqueFd.h"

#include <array>
#include <csignal>
#include <functional>
#include <thread>

namespace platform {

class EndSignals {
public:
    static constexpr size_t kCount = 3; // signals that ask for the end

    // One instance at a time; it restores the handlers it replaced when it goes.
    EndSignals();
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    [[nodiscard]] bool Armed() const { return m_armed; }
    // True when a signal came since the last call; does not wait.
    bool Take();
    // Catches the next signal again, after an end that was cancelled.
    void Rearm();
    // A thread of its own calls `onSignal` for each signal that came, until this goes.
    void Watch(std::function<void()> onSignal);

private:
    void WatchLoop();

    UniqueFd m_read;
    UniqueFd m_write;
    UniqueFd m_stopRead; // a byte here ends the watching thread
    UniqueFd m_stopWrite;
    bool m_armed = false;
    std::array<struct sigaction, kCount> m_old {}; // what each did before
    std::function<void()> m_onSignal;
    std::thread m_thread;
};

} // namespace platform
