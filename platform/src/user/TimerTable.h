#pragma once
// Window timers and timers without a window. A due timer marks itself pending (at most one
// WM_TIMER waits per timer) and wakes its task, which takes WM_TIMER after everything else.

#include "kernel/Timeline.h"
#include "platform/Messages.h"

#include <map>

namespace platform {

class Desktop;
class Task;

class TimerTable {
public:
    explicit TimerTable(Desktop& desktop) : m_desktop(desktop) { }

    // Setting a window's timer again replaces its interval; a timer without a window gets a new id.
    UINT Set(HWND hwnd, Task& owner, UINT id, UINT elapseMs, TIMERPROC proc);
    bool Kill(HWND hwnd, UINT id, const Task* caller);
    void KillWindowTimers(HWND hwnd);
    void KillTaskTimers(const Task& task);

    // The earliest pending WM_TIMER of the task for `filter` (null: any window).
    bool Take(Task& task, HWND filter, MSG* msg, bool remove);
    [[nodiscard]] bool HasPending(const Task& task) const;

private:
    struct Timer {
        HWND hwnd;
        UINT id = 0;
        UINT elapseMs = 0;
        TIMERPROC proc = nullptr;
        Task* task = nullptr;
        Timeline::EventId event = 0;
        bool pending = false;
        uint64_t firedSerial = 0;
    };

    void Schedule(uint64_t key, Timer& timer);
    template <class Pred> void KillIf(Pred pred);

    Desktop& m_desktop;
    std::map<uint64_t, Timer> m_timers;
    uint64_t m_nextKey = 1;
    uint64_t m_fireSerial = 0;
    UINT m_nextAnonymous = 1;
};

} // namespace platform
