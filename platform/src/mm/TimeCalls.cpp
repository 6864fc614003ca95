// The multimedia timer calls and timeGetTime.

#include "mm/MmSystem.h"
#include "platform/Multimedia.h"
#include "platform/Tasks.h"

using platform::mm::MmSystem;

DWORD timeGetTime()
{
    return GetTickCount();
}

MMRESULT timeGetDevCaps(LPTIMECAPS caps, UINT size)
{
    return platform::mm::TimerService::GetDevCaps(MmSystem::Get().Settings(), caps, size);
}

MMRESULT timeBeginPeriod(UINT periodMs)
{
    MmSystem& system = MmSystem::Get();
    return system.Timers().BeginPeriod(system.Settings(), periodMs);
}

MMRESULT timeEndPeriod(UINT periodMs)
{
    return MmSystem::Get().Timers().EndPeriod(periodMs);
}

// The resolution asks for no more than the desktop's clock gives anyway: every event is due on a
// whole millisecond.
UINT timeSetEvent(UINT delayMs, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags)
{
    MmSystem& system = MmSystem::Get();
    return system.Timers().SetEvent(system.Settings(), delayMs, callback, user, flags);
}

MMRESULT timeKillEvent(UINT id)
{
    return MmSystem::Get().Timers().KillEvent(id);
}
