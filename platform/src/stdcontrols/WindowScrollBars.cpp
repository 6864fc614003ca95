/*
 * Keeps, draws and tracks the two scroll bars in a window's non-client area. Paint and Track both
 * reach a bar's state through Find, which makes it on first use. Track gives ScrollTracker
 * callbacks that work out the bar and look up the state at each call, so nothing goes stale if the
 * window is resized or destroyed during the press.
 */
#include "stdcontrols/WindowScrollBars.h"

#include "stdcontrols/ScrollBarPainter.h"
#include "stdcontrols/ScrollTracker.h"
#include "stdcontrols/WindowData.h"
#include "platform/Controls.h"
#include "platform/Rects.h"
#include "platform/Windows.h"
#include "user/CurrentWindows.h"
#include "user/NonClientLayout.h"
#include "user/NonClientPainter.h"

#include <algorithm>

namespace platform::controls {

namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

} // namespace

ScrollState* WindowScrollBars::Find(HWND hwnd, int bar)
{
    if ((bar != SB_HORZ && bar != SB_VERT) || !IsWindow(hwnd))
        return nullptr;
    WindowData<WindowScrollBars>& states = StatesOf<WindowScrollBars>();
    std::shared_ptr<WindowScrollBars> bars = states.Find(hwnd);
    if (!bars)
        bars = states.Attach(hwnd, std::make_shared<WindowScrollBars>(hwnd));
    // The pointer stays good after the local shared_ptr goes, because the table holds the entry
    // too. It dies with that entry, so fetch it again after sending messages.
    return bar == SB_HORZ ? &bars->m_horizontal : &bars->m_vertical;
}

RECT WindowScrollBars::Trimmed(const RECT& vertical, const RECT& horizontal)
{
    RECT bar = vertical;
    // A vertical bar reaching down to 200 beside a horizontal one starting at 184 ends at 184. An
    // absent horizontal bar must not count, as the top of its empty rectangle could cut the
    // vertical bar to nothing.
    if (!Empty(vertical) && !Empty(horizontal))
        bar.bottom = std::min(bar.bottom, horizontal.top);
    return bar;
}

RECT WindowScrollBars::BarRect(HWND hwnd, bool vertical)
{
    WindowManager& wm = CurrentWindows();
    Window* w = wm.Find(hwnd);
    if (!w)
        return RECT {};
    RECT screen = wm.ScreenRect(*w);
    // Only the window's size goes in, not its place on the screen, so the rectangles come out
    // relative to the window's corner.
    NonClientLayout l = NonClientLayout::Of(w->style, w->exStyle, static_cast<bool>(w->menu),
        screen.right - screen.left, screen.bottom - screen.top, wm.Settings());
    return vertical ? Trimmed(l.verticalScroll, l.horizontalScroll) : l.horizontalScroll;
}

void WindowScrollBars::Paint(HDC windowDc, HWND hwnd, const RECT& vertical, const RECT& horizontal)
{
    HBRUSH track = CurrentWindows().Settings().Brush(COLOR_SCROLLBAR);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    if (!Empty(vertical))
        if (ScrollState* state = Find(hwnd, SB_VERT))
            ScrollBarPainter::Paint(windowDc, ScrollGeometry(Trimmed(vertical, horizontal), true, *state), *state, track, enabled);
    if (!Empty(horizontal))
        if (ScrollState* state = Find(hwnd, SB_HORZ))
            ScrollBarPainter::Paint(windowDc, ScrollGeometry(horizontal, false, *state), *state, track, enabled);
}

void WindowScrollBars::Redraw(HWND hwnd)
{
    NonClientPainter(CurrentWindows()).Paint(hwnd);
}

void WindowScrollBars::Track(HWND hwnd, LRESULT hit, POINT screen)
{
    bool vertical = hit == HTVSCROLL;
    int bar = vertical ? SB_VERT : SB_HORZ;
    // The tracker works in client coordinates, where the mouse messages of the capture come.
    auto toClient = [hwnd](RECT r) {
        RECT window;
        GetWindowRect(hwnd, &window);
        POINT origin { 0, 0 };
        ClientToScreen(hwnd, &origin);
        // With the window at x 100 and its client area at 104, the shift is -4, and a bar at 204
        // in the window lies at 200 in the client area.
        OffsetRect(&r, window.left - origin.x, window.top - origin.y);
        return r;
    };
    ScrollTracker::Target target;
    target.capture = hwnd;
    target.notify = hwnd;
    target.vertical = vertical;
    // The callbacks capture by value, so they carry their own copies of the handle and of
    // toClient.
    target.bar = [=] { return toClient(BarRect(hwnd, vertical)); };
    target.state = [=] { return Find(hwnd, bar); };
    target.repaint = [=] { Redraw(hwnd); };
    POINT start = screen;
    ScreenToClient(hwnd, &start);
    ScrollTracker(std::move(target)).Run(start);
}

} // namespace platform::controls
