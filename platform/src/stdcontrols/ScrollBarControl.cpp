/*
 * Turns keys and mouse presses into scroll messages for the notify target, and paints the bar from
 * its stored state. Keys are translated here and sent at once, while a mouse press is handed to a
 * ScrollTracker that works through callbacks on this window. A key does not touch the stored
 * position: the thumb moves once something sets a new one, for instance the receiver calling
 * SetScrollPos. The layout is not kept but computed anew from the client area and the state at
 * each paint.
 */
#include "stdcontrols/ScrollBarControl.h"

#include "stdcontrols/ScrollBarPainter.h"
#include "stdcontrols/ScrollTracker.h"
#include "stdcontrols/WindowData.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"

namespace platform::controls {

ScrollBarControl::ScrollBarControl(HWND hwnd)
    : ControlWindow(hwnd)
{
    m_state.maximum = 0;
}

LRESULT ScrollBarControl::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DispatchToState<ScrollBarControl>(hwnd, msg, wParam, lParam);
}

// The pointer leads into the control object and does not keep it alive, since the shared pointer
// is released on return. Look it up again after sending messages instead of storing it.
ScrollState* ScrollBarControl::Find(HWND hwnd)
{
    std::shared_ptr<ScrollBarControl> control = StatesOf<ScrollBarControl>().Find(hwnd);
    return control ? &control->m_state : nullptr;
}

bool ScrollBarControl::Vertical() const { return (Style() & SBS_VERT) != 0; }

void ScrollBarControl::Send(WPARAM code, int position) const
{
    // lParam carries the position in its low word and the control's handle in its high word, so
    // only 16 bits of the position get through.
    if (HWND target = NotifyTarget())
        SendMessage(target, Vertical() ? WM_VSCROLL : WM_HSCROLL, code, MAKELPARAM(static_cast<WORD>(position), Hwnd().value));
}

void ScrollBarControl::AlignToStandardSize(const CREATESTRUCT& cs)
{
    // The alignment styles give the bar its standard thickness at one edge of the rectangle given.
    DWORD style = static_cast<DWORD>(cs.style);
    if (style & SBS_SIZEBOX)
        return;
    bool vertical = (style & SBS_VERT) != 0;
    // SBS_TOPALIGN and SBS_BOTTOMALIGN have the same values as SBS_LEFTALIGN and SBS_RIGHTALIGN,
    // so these two tests serve both directions.
    bool first = (style & SBS_TOPALIGN) != 0;
    bool last = (style & SBS_BOTTOMALIGN) != 0;
    if (!first && !last)
        return;
    int x = cs.x, y = cs.y, width = cs.cx, height = cs.cy;
    if (vertical) {
        width = GetSystemMetrics(SM_CXVSCROLL);
        // The far edge stays where it was: x 10 and width 100 with a 16 pixel bar give x 94. If
        // both alignment bits are set, this one wins.
        if (last)
            x = cs.x + cs.cx - width;
    } else {
        height = GetSystemMetrics(SM_CYHSCROLL);
        if (last)
            y = cs.y + cs.cy - height;
    }
    MoveWindow(Hwnd(), x, y, width, height, FALSE);
}

void ScrollBarControl::Key(WPARAM key)
{
    WPARAM code;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        code = SB_LINEUP;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        code = SB_LINEDOWN;
        break;
    case VK_PRIOR:
        code = SB_PAGEUP;
        break;
    case VK_NEXT:
        code = SB_PAGEDOWN;
        break;
    case VK_HOME:
        code = SB_TOP;
        break;
    case VK_END:
        code = SB_BOTTOM;
        break;
    default:
        // Leaving here keeps other keys from sending even the closing SB_ENDSCROLL.
        return;
    }
    Send(code);
    Send(SB_ENDSCROLL);
}

void ScrollBarControl::Paint(HDC dc)
{
    RECT client;
    GetClientRect(Hwnd(), &client);
    HBRUSH brush = CtlColor(dc, CTLCOLOR_SCROLLBAR);
    ScrollBarPainter::Paint(dc, ScrollGeometry(client, Vertical(), m_state), m_state, brush, Enabled());
}

LRESULT ScrollBarControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (auto common = HandleCommon(msg, wParam, lParam))
        return *common;
    HWND hwnd = Hwnd();
    switch (msg) {
    case WM_CREATE:
        AlignToStandardSize(*reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog manager for the arrow keys, which it would otherwise use to move between
        // controls.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if ((Style() & WS_TABSTOP) && !HasFocus())
            SetFocus(hwnd);
        ScrollTracker::Target target;
        target.capture = hwnd;
        target.notify = NotifyTarget();
        target.control = hwnd;
        target.vertical = Vertical();
        // The callbacks capture only the handle and look everything up at each call, so a resize
        // is noticed and a control that is gone yields a null state.
        target.bar = [hwnd] {
            RECT client;
            GetClientRect(hwnd, &client);
            return client;
        };
        target.state = [hwnd] { return Find(hwnd); };
        target.repaint = [hwnd] {
            InvalidateRect(hwnd, nullptr, FALSE);
            UpdateWindow(hwnd);
        };
        // Going through SHORT keeps the sign of the coordinates: 0xFFFF becomes -1, not 65535.
        POINT start { static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam))), static_cast<SHORT>(HIWORD(static_cast<uint64_t>(lParam))) };
        ScrollTracker(std::move(target)).Run(start);
        return 0;
    }
    case WM_KEYDOWN:
        Key(wParam);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace platform::controls
