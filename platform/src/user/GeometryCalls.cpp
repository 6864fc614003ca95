// The geometry and state calls of the programs' API.

#include "platform/Windows.h"
#include "user/CurrentWindows.h"
#include "user/NonClientLayout.h"

using namespace platform;

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // SWP_NOZORDER makes the null insertAfter irrelevant, and a false repaint turns into
    // SWP_NOREDRAW.
    return CurrentWindows().Positions().SetPos(hwnd, HWND(), x, y, width, height,
        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    return CurrentWindows().Positions().SetPos(hwnd, insertAfter, x, y, width, height, flags);
}

// Starts a batch of moves. The handle goes into DeferWindowPos, the handle returned from there
// goes into the next call, and EndDeferWindowPos finishes the batch.
HDWP BeginDeferWindowPos(int count)
{
    return CurrentWindows().Positions().BeginDefer(count);
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    return CurrentWindows().Positions().Defer(info, WINDOWPOS { hwnd, insertAfter, x, y, width, height, flags });
}

BOOL EndDeferWindowPos(HDWP info)
{
    return CurrentWindows().Positions().EndDefer(info);
}

BOOL BringWindowToTop(HWND hwnd)
{
    // The flags keep position and size, so the four zeros are ignored. SWP_NOACTIVATE is not
    // given, so activation is not held back.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void GetWindowRect(HWND hwnd, RECT* rect)
{
    WindowManager& wm = CurrentWindows();
    Window* w = wm.Find(hwnd);
    // For an unknown window the caller's rectangle stays as it was.
    if (w && rect)
        *rect = wm.ScreenRect(*w);
}

void GetClientRect(HWND hwnd, RECT* rect)
{
    WindowManager& wm = CurrentWindows();
    Window* w = wm.Find(hwnd);
    if (!w || !rect)
        return;
    // Client coordinates start at the client area's own corner, so left and top are 0, and right
    // and bottom are its width and height.
    RECT c = wm.ScreenClient(*w);
    *rect = RECT { 0, 0, c.right - c.left, c.bottom - c.top };
}

void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    WindowManager& wm = CurrentWindows();
    auto origin = [&](HWND hwnd) {
        Window* w = hwnd ? wm.Find(hwnd) : nullptr;
        // A null or unknown handle counts as the screen, with its origin at (0, 0).
        return w ? wm.ClientOrigin(*w) : POINT {};
    };
    POINT a = origin(from);
    POINT b = origin(to);
    for (UINT i = 0; points && i < count; ++i) {
        // Adding the first origin gives screen coordinates, and subtracting the second makes them
        // relative to the target. With origins (100, 80) and (30, 20), the point (5, 5) becomes
        // (75, 65).
        points[i].x += a.x - b.x;
        points[i].y += a.y - b.y;
    }
}

void ClientToScreen(HWND hwnd, POINT* point)
{
    MapWindowPoints(hwnd, HWND(), point, 1);
}

void ScreenToClient(HWND hwnd, POINT* point)
{
    MapWindowPoints(HWND(), hwnd, point, 1);
}

HWND WindowFromPoint(POINT point)
{
    Window* w = CurrentWindows().WindowAtPoint(point, {}, false);
    return w ? w->handle : HWND();
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    WindowManager& wm = CurrentWindows();
    Window* p = wm.Find(parent);
    if (!p)
        return HWND();
    RECT c = wm.ScreenClient(*p);
    RECT box { 0, 0, c.right - c.left, c.bottom - c.top };
    if (!gdi::RectContains(box, point.x, point.y))
        return HWND();
    // The point and the children's rectangles are both relative to the parent's client area. The
    // first child in list order that contains the point wins, and hidden or disabled children
    // count too, as only the rectangle is tested. A point in no child gives the parent itself.
    for (HWND child : p->children)
        if (Window* w = wm.Find(child); w && gdi::RectContains(w->rect, point.x, point.y))
            return child;
    return parent;
}

void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (rect)
        *rect = NonClientLayout::Adjust(*rect, style, exStyle, menu != FALSE, CurrentWindows().Settings());
}

void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu)
{
    AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL ShowWindow(HWND hwnd, int showCommand)
{
    return CurrentWindows().Positions().Show(hwnd, showCommand);
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    return CurrentWindows().Positions().Enable(hwnd, enable != FALSE);
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = CurrentWindows().Find(hwnd);
    return w && !w->Disabled();
}

BOOL IsWindowVisible(HWND hwnd)
{
    WindowManager& wm = CurrentWindows();
    Window* w = wm.Find(hwnd);
    return w && wm.IsShown(*w);
}

BOOL IsIconic(HWND hwnd)
{
    Window* w = CurrentWindows().Find(hwnd);
    return w && w->Minimized();
}

BOOL IsZoomed(HWND hwnd)
{
    Window* w = CurrentWindows().Find(hwnd);
    return w && w->Maximized();
}

void CloseWindow(HWND hwnd)
{
    // The window is only minimized, not destroyed, and OpenIcon can bring it back.
    ShowWindow(hwnd, SW_MINIMIZE);
}

BOOL OpenIcon(HWND hwnd)
{
    // A window that is not minimized keeps its state, and the caller gets FALSE.
    if (!IsIconic(hwnd))
        return FALSE;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    return CurrentWindows().Positions().GetPlacement(hwnd, placement);
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    // A null placement fails before the window is looked at.
    return placement && CurrentWindows().Positions().SetPlacement(hwnd, *placement);
}
