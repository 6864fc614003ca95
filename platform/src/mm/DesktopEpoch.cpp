#include "mm/DesktopEpoch.h"

#include "kernel/Desktop.h"

namespace platform::mm {

std::chrono::steady_clock::time_point DesktopEpoch()
{
    Timeline& clock = Desktop::Current()->Clock();
    uint64_t start = clock.NowMs();
    if (clock.IsVirtual())
        return std::chrono::steady_clock::now() - std::chrono::milliseconds(start);
    for (;;) {
        auto before = std::chrono::steady_clock::now();
        uint64_t now = clock.NowMs();
        if (now != start)
            return before - std::chrono::milliseconds(now);
    }
}

} // namespace platform::mm
