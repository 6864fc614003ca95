/*
 * Keeps the timers in a map and drives each by an event on the desktop's clock. Set stores a timer
 * and schedules its event; the event marks it pending, schedules the next one and wakes the owning
 * task. Take then turns the pending mark into a WM_TIMER message. The event finds its timer again
 * by map key, and whoever changes or removes a timer cancels its event first.
 */
#include "user/TimerTable.h"

#include "kernel/Desktop.h"
#include "kernel/RoundCounter.h"

#include <algorithm>

namespace platform {

UINT TimerTable::Set(HWND hwnd, Task& owner, UINT id, UINT elapseMs, TIMERPROC proc)
{
    if (hwnd) {
        for (auto& [key, timer] : m_timers) {
            if (timer.hwnd == hwnd && timer.id == id) {
                // The old event must go before a new one is scheduled, or the timer would run on
                // two chains of events. A WM_TIMER already pending stays pending.
                m_desktop.Clock().Cancel(timer.event);
                timer.elapseMs = elapseMs;
                timer.proc = proc;
                Schedule(key, timer);
                // Zero would read as failure, so a timer set with id 0 answers 1 while its
                // messages still carry 0.
                return id ? id : 1;
            }
        }
    } else {
        // The caller's id is ignored without a window. The test rejects numbers that another
        // windowless timer holds, whichever task owns it.
        id = NextFreeValue(m_nextAnonymous, [this](UINT value) {
            return std::any_of(m_timers.begin(), m_timers.end(),
                [&](const auto& entry) { return !entry.second.hwnd && entry.second.id == value; });
        });
    }
    uint64_t key = m_nextKey++;
    Timer& timer = m_timers[key];
    timer.hwnd = hwnd;
    timer.id = id;
    timer.elapseMs = elapseMs;
    timer.proc = proc;
    timer.task = &owner;
    Schedule(key, timer);
    return id ? id : 1;
}

void TimerTable::Schedule(uint64_t key, Timer& timer)
{
    // At least one millisecond ahead: at time 1000 an interval of 0 is due at 1001. Otherwise the
    // event, which schedules itself again, could come due at the same instant without end.
    uint64_t due = m_desktop.Clock().NowMs() + std::max<UINT>(timer.elapseMs, 1);
    timer.event = m_desktop.ScheduleTaskEvent(due, [this, key] {
        auto it = m_timers.find(key);
        if (it == m_timers.end())
            return;
        Timer& t = it->second;
        // A timer that fires again before its message is taken keeps its first serial, and so its
        // place in the queue.
        if (!t.pending) {
            t.pending = true;
            t.firedSerial = ++m_fireSerial;
        }
        Schedule(key, t);
        m_desktop.Wake(*t.task);
    });
}

template <class Pred>
void TimerTable::KillIf(Pred pred)
{
    std::erase_if(m_timers, [&](auto& entry) {
        if (!pred(entry.second))
            return false;
        m_desktop.Clock().Cancel(entry.second.event);
        return true;
    });
}

bool TimerTable::Kill(HWND hwnd, UINT id, const Task* caller)
{
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        // A windowless timer can be killed only by the task that set it; for a window's timer the
        // caller does not matter.
        if (it->second.hwnd == hwnd && it->second.id == id && (hwnd || it->second.task == caller)) {
            m_desktop.Clock().Cancel(it->second.event);
            m_timers.erase(it);
            return true;
        }
    }
    return false;
}

void TimerTable::KillWindowTimers(HWND hwnd)
{
    KillIf([&](const Timer& t) { return t.hwnd == hwnd; });
}

void TimerTable::KillTaskTimers(const Task& task)
{
    KillIf([&](const Timer& t) { return t.task == &task; });
}

bool TimerTable::Take(Task& task, HWND filter, MSG* msg, bool remove)
{
    Timer* best = nullptr;
    for (auto& [key, timer] : m_timers) {
        if (timer.task != &task || !timer.pending || (filter && timer.hwnd != filter))
            continue;
        // The lowest serial belongs to the timer that has waited longest, so a fast timer cannot
        // keep a slower one from its turn.
        if (!best || timer.firedSerial < best->firedSerial)
            best = &timer;
    }
    if (!best)
        return false;
    msg->hwnd = best->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = best->id;
    msg->lParam = reinterpret_cast<LPARAM>(best->proc);
    msg->time = m_desktop.Clock().Now32();
    // A mere look leaves the mark set, and the same timer can be found again.
    if (remove)
        best->pending = false;
    return true;
}

bool TimerTable::HasPending(const Task& task) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
        [&](const auto& entry) { return entry.second.task == &task && entry.second.pending; });
}

} // namespace platform
