#include "mm/DesktopEpoch.h"

#include "kernel/Desktop.h"

namespace platform::mm {

std::chrono::steady_clock::time_point DesktopEpoch()
{
    Timeline& clock = Desktop::Current()->Clock();
    if (clock.IsVirtual())
        return std::chrono::steady_clock::now() - std::chrono::milliseconds(clock.NowMs());
    // Exact: the real-time clock counts from this instant (watching its count step instead would be
    // off by however long the watcher was kept from running).
    return clock.DeadlineOf(0);
}

} // namespace platform::mm
