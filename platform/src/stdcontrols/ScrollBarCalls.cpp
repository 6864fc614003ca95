// The scroll-bar calls of the programs' API, for a window's own bars and for scroll-bar controls.

#include "stdcontrols/ScrollBarControl.h"
#include "stdcontrols/WindowScrollBars.h"
#include "platform/Controls.h"
#include "platform/Painting.h"
#include "platform/Windows.h"

using namespace platform::controls;

namespace {

// With SB_CTL the window is itself the bar; other values pick one of the window's own bars. The
// result may be null, so each caller tests it before use.
ScrollState* StateOf(HWND hwnd, int bar)
{
    return bar == SB_CTL ? ScrollBarControl::Find(hwnd) : WindowScrollBars::Find(hwnd, bar);
}

void Repaint(HWND hwnd, int bar)
{
    if (bar == SB_CTL)
        InvalidateRect(hwnd, nullptr, FALSE);
    else
        WindowScrollBars::Redraw(hwnd);
}

// An unknown bar gives no style bits, which makes ShowWindowBars find nothing to change and
// return.
DWORD StyleOf(int bar)
{
    switch (bar) {
    case SB_HORZ:
        return WS_HSCROLL;
    case SB_VERT:
        return WS_VSCROLL;
    case SB_BOTH:
        return WS_HSCROLL | WS_VSCROLL;
    default:
        return 0;
    }
}

// Shows or hides a window's own bars; the client area changes with them.
void ShowWindowBars(HWND hwnd, DWORD bars, bool show)
{
    auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    DWORD changed = show ? (style | bars) : (style & ~bars);
    // Leaving early avoids a needless frame recalculation, which the SWP_FRAMECHANGED call below
    // would otherwise force each time a range is set.
    if (changed == style)
        return;
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(changed));
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw)
{
    ScrollState* state = StateOf(hwnd, bar);
    if (!state)
        return 0;
    int old = state->position;
    state->position = position;
    state->ClampPosition();
    // The comparison uses the clamped value: in a range of 0 to 10 with the position at 10, asking
    // for 15 leaves 10 and repaints nothing.
    if (redraw && state->position != old)
        Repaint(hwnd, bar);
    return old;
}

int GetScrollPos(HWND hwnd, int bar)
{
    ScrollState* state = StateOf(hwnd, bar);
    return state ? state->position : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw)
{
    ScrollState* state = StateOf(hwnd, bar);
    if (!state)
        return;
    state->minimum = minimum;
    state->maximum = maximum;
    // Clamping must wait until both limits are stored. A position of 80 in 0 to 100 becomes 50
    // when the range shrinks to 0 to 50.
    state->ClampPosition();
    // Equal limits hide a window's own bar and different ones show it again. A scroll-bar control
    // keeps its visibility.
    if (bar != SB_CTL)
        ShowWindowBars(hwnd, StyleOf(bar), minimum != maximum);
    if (redraw)
        Repaint(hwnd, bar);
}

void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum)
{
    ScrollState* state = StateOf(hwnd, bar);
    if (minimum)
        *minimum = state ? state->minimum : 0;
    if (maximum)
        *maximum = state ? state->maximum : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (bar == SB_CTL)
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    else
        ShowWindowBars(hwnd, StyleOf(bar), show != FALSE);
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows)
{
    bool any = false;
    for (int one : { SB_HORZ, SB_VERT, SB_CTL }) {
        // SB_BOTH covers the horizontal and vertical bars but not SB_CTL. Bars that already have
        // these arrow flags are skipped, so the result is true only when at least one bar changed.
        if (one != bar && !(bar == SB_BOTH && one != SB_CTL))
            continue;
        ScrollState* state = StateOf(hwnd, one);
        if (!state || state->disabledArrows == arrows)
            continue;
        state->disabledArrows = arrows;
        Repaint(hwnd, one);
        any = true;
    }
    return any;
}
