#pragma once
// The multimedia timer: its period range, the periods programs asked for and its events, each a
// callback at interrupt time after a delay or every period. Touched only by the CPU's holder.

#include "kernel/Timeline.h"
#include "mm/MmSettings.h"
#include "platform/Multimedia.h"

#include <map>
#include <vector>

namespace platform::mm {

class TimerService {
public:
    TimerService() = default;
    ~TimerService();
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    // The period range is the settings'.
    [[nodiscard]] static MMRESULT GetDevCaps(const MmSettings& settings, LPTIMECAPS caps, UINT size);
    [[nodiscard]] MMRESULT BeginPeriod(const MmSettings& settings, UINT periodMs);
    [[nodiscard]] MMRESULT EndPeriod(UINT periodMs);
    [[nodiscard]] UINT SetEvent(
        const MmSettings& settings, UINT delayMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
    [[nodiscard]] MMRESULT KillEvent(UINT id);
    // Kills every event and forgets every period.
    void Clear();
    // Kills the events `task` set and ends the periods it began (the task was ended).
    void ReleaseTask(HTASK task);

private:
    struct Event {
        UINT periodMs;
        LPTIMECALLBACK callback;
        DWORD_PTR user;
        bool periodic;
        uint64_t dueMs;
        HTASK owner; // an event set by a callback belongs to the task that set the callback's
        Timeline::EventId pending = 0; // 0 while its callback runs
    };

    struct Period {
        UINT periodMs;
        HTASK owner;
    };

    [[nodiscard]] HTASK Caller() const;
    [[nodiscard]] UINT NewId();
    void Arm(UINT id, Event& event);
    void Fire(UINT id);

    std::map<UINT, Event> m_events;
    std::vector<Period> m_periods; // one entry per begin not yet ended
    UINT m_lastId = 0;
    HTASK m_firingOwner; // the owner of the event whose callback runs
};

} // namespace platform::mm
