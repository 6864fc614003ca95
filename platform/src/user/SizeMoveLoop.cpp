/*
 * Runs nested message loops while the user drags a window's frame or presses one of its boxes. Run
 * holds the capture and pumps messages, handing input to its caller's handler until that reports
 * done or cancel. Moving and sizing compute each position from the original rectangle and the
 * total mouse travel, so clamping errors don't build up and a cancel can put the window back.
 */
#include "user/SizeMoveLoop.h"

#include "platform/Hooks.h"
#include "platform/Input.h"
#include "platform/Windows.h"
#include "user/MessageFilter.h"
#include "user/WindowManager.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kKeyStep = 8; // pixels an arrow key moves the mouse

} // namespace

bool SizeMoveLoop::Run(HWND hwnd, int filterCode, const std::function<Step(const MSG&)>& handle)
{
    HWND previousCapture = m_windows.Focus().SetCapture(hwnd);
    Step step = Step::Continue;
    bool ended = false;
    while (step == Step::Continue && !ended) {
        MSG msg;
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            // GetMessage has taken WM_QUIT off the queue, so it is posted again for the outer
            // message loop to end on.
            PostQuitMessage(static_cast<int>(msg.wParam));
            ended = true;
            break;
        }
        // A message the filter hook claims reaches neither the handler nor a window.
        if (CallMsgFilter(&msg, filterCode))
            continue;
        if (IsInputMessage(msg.message))
            step = handle(msg);
        else
            DispatchMessage(&msg);
        // The handler or a dispatched message may have destroyed the window.
        ended = ended || !m_windows.Find(hwnd);
    }
    // Hands the capture back only if this window still has it, so a capture taken meanwhile by
    // another window stays.
    if (m_windows.Focus().Capture() == hwnd)
        m_windows.Focus().SetCapture(previousCapture);
    return !ended && step == Step::Done;
}

void SizeMoveLoop::MoveOrSize(HWND hwnd, WPARAM command, POINT start)
{
    Window* w = m_windows.Find(hwnd);
    if (!w || w->Maximized() || w->Minimized())
        return;
    // The low four bits carry the edge, so they are masked off before the comparison: 0xF008 is
    // SC_SIZE with edge 8, the bottom right corner.
    bool sizing = (command & 0xFFF0) == SC_SIZE;
    int edge = command & 0x000F;
    if (sizing && (!(w->style & WS_THICKFRAME) || edge == 0))
        return;
    bool byMouse = GetKeyState(VK_LBUTTON) < 0;
    // From the keyboard there is no button press to measure from, so travel counts from where the
    // cursor is now.
    if (!byMouse)
        GetCursorPos(&start);
    const RECT original = w->rect;
    MINMAXINFO limits = m_windows.Positions().MinMaxInfo(hwnd);
    bool left = edge == 1 || edge == 4 || edge == 7;
    bool right = edge == 2 || edge == 5 || edge == 8;
    bool top = edge == 3 || edge == 4 || edge == 5;
    bool bottom = edge == 6 || edge == 7 || edge == 8;

    auto follow = [&](POINT p) {
        int dx = p.x - start.x;
        int dy = p.y - start.y;
        RECT r = original;
        if (!sizing) {
            SetWindowPos(hwnd, HWND(), r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
        int minX = limits.ptMinTrackSize.x;
        // std::clamp needs a lower bound no greater than the upper, so a maximum below the minimum
        // is raised to it.
        int maxX = std::max(minX, limits.ptMaxTrackSize.x);
        int minY = limits.ptMinTrackSize.y;
        int maxY = std::max(minY, limits.ptMaxTrackSize.y);
        // The opposite edge stays put and the size is clamped. With left 100, right 300, dx 150
        // and a minimum of 100, the width of 50 becomes 100 and left ends at 200.
        if (left)
            r.left = r.right - std::clamp<int>(r.right - (r.left + dx), minX, maxX);
        if (right)
            r.right = r.left + std::clamp<int>(r.right + dx - r.left, minX, maxX);
        if (top)
            r.top = r.bottom - std::clamp<int>(r.bottom - (r.top + dy), minY, maxY);
        if (bottom)
            r.bottom = r.top + std::clamp<int>(r.bottom + dy - r.top, minY, maxY);
        SetWindowPos(hwnd, HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    };

    bool done = Run(hwnd, sizing ? MSGF_SIZE : MSGF_MOVE, [&](const MSG& msg) {
        switch (msg.message) {
        case WM_MOUSEMOVE:
            follow(msg.pt);
            return Step::Continue;
        case WM_LBUTTONUP:
            follow(msg.pt);
            return Step::Done;
        case WM_KEYDOWN:
            switch (msg.wParam) {
            case VK_RETURN:
                return Step::Done;
            case VK_ESCAPE:
                return Step::Cancel;
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN: {
                // Arrow keys only shift the cursor; the window itself moves in the WM_MOUSEMOVE
                // case, as with the mouse.
                POINT p;
                GetCursorPos(&p);
                p.x += msg.wParam == VK_LEFT ? -kKeyStep : msg.wParam == VK_RIGHT ? kKeyStep : 0;
                p.y += msg.wParam == VK_UP ? -kKeyStep : msg.wParam == VK_DOWN ? kKeyStep : 0;
                SetCursorPos(p.x, p.y);
                return Step::Continue;
            }
            default:
                return Step::Continue;
            }
        default:
            return Step::Continue;
        }
    });
    // Reached by Esc and by WM_QUIT alike; a window that was destroyed has nothing to put back.
    if (!done && m_windows.Find(hwnd))
        SetWindowPos(hwnd, HWND(), original.left, original.top, original.right - original.left,
            original.bottom - original.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool SizeMoveLoop::TrackBox(HWND hwnd, LRESULT hit)
{
    bool over = true;
    bool done = Run(hwnd, MSGF_MOVE, [&](const MSG& msg) {
        if (msg.message != WM_MOUSEMOVE && msg.message != WM_LBUTTONUP)
            return msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE ? Step::Cancel : Step::Continue;
        // The window's own hit test decides, and the last answer counts: sliding off the box and
        // back before releasing still presses it.
        over = m_windows.Send(hwnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(msg.pt.x), static_cast<WORD>(msg.pt.y))) == hit;
        return msg.message == WM_LBUTTONUP ? Step::Done : Step::Continue;
    });
    return done && over;
}

} // namespace platform
