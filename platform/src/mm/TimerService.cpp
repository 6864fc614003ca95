#include "mm/TimerService.h"

#include "kernel/Desktop.h"
#include "platform/Tasks.h"
#include "mm/MidiDevices.h"

#include <algorithm>

namespace platform::mm {

TimerService::~TimerService()
{
    Clear();
}

namespace {

    bool InRange(const MmSettings& settings, UINT ms)
    {
        return ms >= settings.timerPeriodMinMs && ms <= settings.timerPeriodMaxMs;
    }

} // namespace

MMRESULT TimerService::GetDevCaps(const MmSettings& settings, LPTIMECAPS caps, UINT size)
{
    if (settings.timerCapsFail)
        return TIMERR_NOCANDO;
    if (!caps || size < sizeof(TIMECAPS))
        return TIMERR_STRUCT;
    caps->wPeriodMin = settings.timerPeriodMinMs;
    caps->wPeriodMax = settings.timerPeriodMaxMs;
    return TIMERR_NOERROR;
}

MMRESULT TimerService::BeginPeriod(const MmSettings& settings, UINT periodMs)
{
    if (!InRange(settings, periodMs))
        return TIMERR_NOCANDO;
    m_periods.push_back({ periodMs, Caller() });
    return TIMERR_NOERROR;
}

MMRESULT TimerService::EndPeriod(UINT periodMs)
{
    // The caller's own begin goes first; a period begun by one task may be ended by another.
    const HTASK caller = Caller();
    auto it = std::find_if(m_periods.begin(), m_periods.end(),
        [&](const Period& p) { return p.periodMs == periodMs && p.owner == caller; });
    if (it == m_periods.end())
        it = std::find_if(m_periods.begin(), m_periods.end(), [&](const Period& p) { return p.periodMs == periodMs; });
    if (it == m_periods.end())
        return TIMERR_NOCANDO;
    m_periods.erase(it);
    return TIMERR_NOERROR;
}

HTASK TimerService::Caller() const
{
    // What a callback does it does for the task that set its event.
    return InInterrupt() ? m_firingOwner : GetCurrentTask();
}

UINT TimerService::NewId()
{
    // Ids are 16-bit and programs keep them so; a freed id comes back only after the others.
    for (unsigned tries = 0; tries < 0xFFFF; ++tries) {
        m_lastId = static_cast<UINT>(m_lastId == 0xFFFF ? 1 : m_lastId + 1);
        if (!m_events.contains(m_lastId))
            return m_lastId;
    }
    return 0;
}

UINT TimerService::SetEvent(
    const MmSettings& settings, UINT delayMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags)
{
    if (!callback || !InRange(settings, delayMs))
        return 0;
    UINT id = NewId();
    if (id == 0)
        return 0;
    uint64_t dueMs = StampNowMs() + delayMs;
    bool periodic = (flags & TIME_PERIODIC) != 0;
    auto& event = m_events.emplace(id, Event { delayMs, callback, user, periodic, dueMs, Caller() }).first->second;
    Arm(id, event);
    return id;
}

void TimerService::Arm(UINT id, Event& event)
{
    event.pending = Desktop::Current()->ScheduleInterrupt(event.dueMs, [this, id] { Fire(id); });
}

MMRESULT TimerService::KillEvent(UINT id)
{
    auto it = m_events.find(id);
    if (it == m_events.end())
        return TIMERR_NOCANDO;
    // Callbacks run holding the CPU, so none is half done unless this is it; the pending one goes.
    if (it->second.pending)
        Desktop::Current()->Clock().Cancel(it->second.pending);
    m_events.erase(it);
    return TIMERR_NOERROR;
}

void TimerService::Fire(UINT id)
{
    auto it = m_events.find(id);
    if (it == m_events.end())
        return;
    Event event = it->second;
    if (event.periodic)
        it->second.pending = 0;
    else
        m_events.erase(it);
    HTASK outerOwner = m_firingOwner;
    m_firingOwner = event.owner;
    event.callback(id, 0, event.user, 0, 0);
    m_firingOwner = outerOwner;
    if (!event.periodic)
        return;
    // The callback may have killed its own event; a late tick does not shift the ones after it.
    it = m_events.find(id);
    if (it == m_events.end() || it->second.pending)
        return;
    it->second.dueMs += it->second.periodMs;
    Arm(id, it->second);
}

void TimerService::ReleaseTask(HTASK task)
{
    std::vector<UINT> owned;
    for (const auto& [id, event] : m_events)
        if (event.owner == task)
            owned.push_back(id);
    for (UINT id : owned)
        (void)KillEvent(id);
    std::erase_if(m_periods, [&](const Period& p) { return p.owner == task; });
}

void TimerService::Clear()
{
    if (Desktop* desktop = Desktop::Current())
        for (const auto& [id, event] : m_events)
            if (event.pending)
                desktop->Clock().Cancel(event.pending);
    m_events.clear();
    m_periods.clear();
}

} // namespace platform::mm
