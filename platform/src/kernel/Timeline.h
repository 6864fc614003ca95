#pragma once
// The desktop's one clock and the events due on it (timer callbacks, window timers, scripted input).
// On virtual time the clock moves only when it is advanced; on real time it follows the monotonic
// clock and the interrupt thread fires what falls due.

#include "kernel/InheritingMutex.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace platform {

class Timeline {
public:
    using EventId = uint64_t;
    using Action = std::function<void()>;

    explicit Timeline(bool virtualTime, uint32_t startMs);

    bool IsVirtual() const { return m_virtual; }
    // Milliseconds since the desktop started, never wrapping; the 32-bit calls add the start value.
    uint64_t NowMs() const;
    uint32_t Now32() const { return static_cast<uint32_t>(NowMs() + m_startMs); }
    // The same in microseconds, for measurements on real time.
    uint64_t NowUs() const;

    EventId Schedule(uint64_t dueMs, Action action);
    bool Cancel(EventId id);
    std::optional<uint64_t> NextDue() const;

    // Takes the earliest event due at or before `limitMs` and, on virtual time, sets the clock to its
    // due time. The caller runs the action holding the baton.
    std::optional<Action> TakeDue(uint64_t limitMs);
    // Virtual time only: sets the clock forward to `ms` (never backward).
    void SetVirtualNow(uint64_t ms);

    // Real time: the instant on the monotonic clock at which an event due at `dueMs` falls due. Every
    // deadline is counted from the desktop's start, never from the one before, so neither a
    // period's rounding nor a late wake-up adds up over a song.
    [[nodiscard]] std::chrono::steady_clock::time_point DeadlineOf(uint64_t dueMs) const
    {
        return m_realStart + std::chrono::milliseconds(dueMs);
    }
    // Real time: waits (without the baton) until something may be due or `Wake` is called.
    void WaitForDue(const std::atomic<bool>& stopFlag);
    void Wake();

private:
    struct Key {
        uint64_t due;
        EventId id;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : id < o.id; }
    };

    const bool m_virtual;
    const uint32_t m_startMs;
    const std::chrono::steady_clock::time_point m_realStart;
    mutable InheritingMutex m_mutex;
    InheritingCondition m_changed;
    uint64_t m_virtualNow = 0;
    EventId m_nextId = 1;
    std::map<Key, Action> m_events;
    std::map<EventId, uint64_t> m_dueById;
};

} // namespace platform
