#include "user/SessionEnd.h"

#include "kernel/Desktop.h"
#include "platform/Messages.h"
#include "platform/Windows.h"
#include "user/WindowManager.h"

#include <atomic>
#include <vector>

namespace platform {

namespace {

// The serial of the desktop whose end was asked for; 0 when none was.
std::atomic<uint64_t> g_requested { 0 };

void SendToEach(const std::vector<HWND>& windows, UINT message, WPARAM wParam)
{
    for (HWND window : windows)
        if (IsWindow(window))
            SendMessage(window, message, wParam, 0);
}

} // namespace

bool EndSession(Desktop& desktop)
{
    std::vector<HWND> asked;
    for (HWND window : desktop.Windows().TopLevelWindows()) {
        // An earlier answer may have closed it.
        if (!IsWindow(window))
            continue;
        asked.push_back(window);
        if (!SendMessage(window, WM_QUERYENDSESSION, 0, 0)) {
            SendToEach(asked, WM_ENDSESSION, FALSE);
            return false;
        }
    }
    SendToEach(desktop.Windows().TopLevelWindows(), WM_ENDSESSION, TRUE);
    desktop.Shutdown();
    return true;
}

void RequestSessionEnd(Desktop& desktop)
{
    g_requested = desktop.Serial();
    desktop.ForEachTask([&](Task& task) {
        if (!task.instance)
            desktop.Wake(task);
    });
}

bool SessionEndRequested(const Desktop& desktop) { return g_requested == desktop.Serial(); }

bool ServeSessionEnd(Desktop& desktop)
{
    if (!SessionEndRequested(desktop))
        return false;
    const bool ended = EndSession(desktop);
    // Asked again while the programs answered: that was the same request.
    uint64_t serial = desktop.Serial();
    g_requested.compare_exchange_strong(serial, 0);
    return ended;
}

} // namespace platform
