// The system metrics and colour calls of the programs' API.

#include "platform/SystemMetrics.h"
#include "user/CurrentWindows.h"

using namespace platform;

// Unlike the colours below, this document's calls can only read a metric, not set one.
int GetSystemMetrics(int index)
{
    return CurrentWindows().Settings().Metric(index);
}

COLORREF GetSysColor(int index)
{
    return CurrentWindows().Settings().Color(index);
}

void SetSysColors(int count, const int* indexes, const COLORREF* colors)
{
    WindowManager& wm = CurrentWindows();
    // If either array is null, the loop sets nothing.
    for (int i = 0; indexes && colors && i < count; ++i)
        wm.Settings().SetColor(indexes[i], colors[i]);
    // Sent before the screen is exposed, so programs can renew brushes in the old colours first.
    wm.Send(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
    wm.Painter().ExposeScreen(gdi::Region(wm.ScreenBounds()));
}
