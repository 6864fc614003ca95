// The painting calls of the programs' API.

#include "gdi/DisplayDC.h"
#include "kernel/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Painting.h"
#include "user/CurrentWindows.h"

using namespace platform;

namespace {

// The rectangle is read at once, so callers deal with a null one first; to them it means the whole
// client area.
gdi::Region ClientRegion(const RECT* rect)
{
    return gdi::Region(gdi::Normalized(*rect));
}

} // namespace

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect)
{
    return CurrentWindows().Painter().Scroll(hwnd, dx, dy, scrollRect, clipRect);
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    WindowManager& wm = CurrentWindows();
    // A null window stands for the desktop window, which here means the whole screen.
    HWND target = hwnd ? hwnd : wm.DesktopHandle();
    if (rect) {
        gdi::Region area = ClientRegion(rect);
        wm.Painter().Invalidate(target, &area, erase != FALSE);
    } else {
        wm.Painter().Invalidate(target, nullptr, erase != FALSE);
    }
}

void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    WindowManager& wm = CurrentWindows();
    HWND target = hwnd ? hwnd : wm.DesktopHandle();
    wm.Painter().Invalidate(target, region ? gdi::FindRegion(region) : nullptr, erase != FALSE);
}

void ValidateRect(HWND hwnd, const RECT* rect)
{
    if (rect) {
        gdi::Region area = ClientRegion(rect);
        CurrentWindows().Painter().Validate(hwnd, &area);
    } else {
        CurrentWindows().Painter().Validate(hwnd, nullptr);
    }
}

void ValidateRgn(HWND hwnd, HRGN region)
{
    CurrentWindows().Painter().Validate(hwnd, region ? gdi::FindRegion(region) : nullptr);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase)
{
    WindowManager& wm = CurrentWindows();
    Window* w = wm.Find(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->update.Bounds();
    // The bounds and this answer are taken before erasing, which can run the program's code and
    // change the update region or destroy the window; w is not used after that.
    bool any = !w->update.IsEmpty();
    if (any && erase)
        wm.Painter().EraseIfNeeded(hwnd);
    return any;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    RECT bounds;
    // Called for its erasing; the bounds are thrown away. The window is looked up afterwards
    // because it may not have survived.
    GetUpdateRect(hwnd, &bounds, erase);
    Window* w = CurrentWindows().Find(hwnd);
    gdi::Region* target = gdi::FindRegion(region);
    if (!w || !target)
        return ERROR;
    *target = w->update;
    // The caller's region now holds a copy of the update region, and its number of rectangles
    // decides the answer: none, one or more.
    return target->IsEmpty() ? NULLREGION : target->Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void UpdateWindow(HWND hwnd)
{
    CurrentWindows().Painter().UpdateNow(hwnd);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    Desktop::Running().InterruptPoint();
    return CurrentWindows().Painter().BeginPaint(hwnd, paint);
}

// The window handle is ignored, as the PAINTSTRUCT alone is passed on to end the painting.
void EndPaint(HWND, const PAINTSTRUCT* paint)
{
    Desktop::Running().InterruptPoint();
    CurrentWindows().Painter().EndPaint(paint);
}

HDC GetDC(HWND hwnd)
{
    // False asks for the client area; GetWindowDC passes true for the whole window.
    return CurrentWindows().Painter().GetDC(hwnd, false);
}

HDC GetWindowDC(HWND hwnd)
{
    return CurrentWindows().Painter().GetDC(hwnd, true);
}

int ReleaseDC(HWND, HDC dc)
{
    return CurrentWindows().Painter().ReleaseDC(dc) ? 1 : 0;
}
