// The default window procedure: what a window does with a message its own procedure passes on.

#include "stdcontrols/WindowScrollBars.h"
#include "platform/Bitmaps.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Painting.h"
#include "platform/Windows.h"
#include "menus/MenuTracker.h"
#include "user/ScreenSaverStarter.h"
#include "user/NonClientPainter.h"
#include "user/SizeMoveLoop.h"
#include "user/TaskList.h"
#include "user/TextCopy.h"
#include "user/CurrentWindows.h"

#include <algorithm>
#include <utility>

using namespace platform;

namespace {

constexpr uint64_t kAltDown = 1u << 29; // in a key message's data

// Each half is sign-extended, so points left of or above the origin stay negative: a low word of
// 0xFFFE gives x = -2.
POINT UnpackPoint(LPARAM lParam)
{
    return POINT { static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam))),
        static_cast<SHORT>(HIWORD(static_cast<uint64_t>(lParam))) };
}

// The layout has its origin at the window's own corner, so callers shift between it and the
// coordinates they were given.
NonClientLayout LayoutOf(WindowManager& wm, const Window& w, int width, int height)
{
    return NonClientLayout::Of(w.style, w.exStyle, static_cast<bool>(w.menu), width, height, wm.Settings());
}

// Turns the proposed window rectangle into the client rectangle in place. A rectangle from (100,
// 50) to (300, 200) is laid out as 200 by 150, and the resulting client area is then moved by
// (100, 50).
void CalcClient(WindowManager& wm, const Window& w, RECT* rect)
{
    NonClientLayout l = LayoutOf(wm, w, rect->right - rect->left, rect->bottom - rect->top);
    *rect = gdi::OffsetBy(l.client, rect->left, rect->top);
}

LRESULT HitTest(WindowManager& wm, const Window& w, LPARAM lParam)
{
    RECT screen = wm.ScreenRect(w);
    POINT p = UnpackPoint(lParam);
    NonClientLayout l = LayoutOf(wm, w, screen.right - screen.left, screen.bottom - screen.top);
    return l.HitTest(POINT { p.x - screen.left, p.y - screen.top }, w.style, wm.Settings());
}

// The class background erases; COLOR_x + 1 stands for the system colour, as it is now.
LRESULT Erase(WindowManager& wm, const Window& w, HDC dc, bool icon)
{
    HBRUSH brush = icon ? wm.Settings().Brush(COLOR_BACKGROUND) : w.cls->info.hbrBackground;
    // The answer 0 tells the sender that the background was not erased.
    if (!brush || !dc)
        return 0;
    // The added one keeps colour 0 apart from a null brush: a value of 1 selects colour 0, while a
    // value above COLOR_ENDCOLORS + 1 is used as a brush handle.
    if (brush.value <= COLOR_ENDCOLORS + 1)
        brush = wm.Settings().Brush(brush.value - 1);
    RECT box;
    // The clip box bounds all that the dc lets through, so the window's size is not needed.
    GetClipBox(dc, &box);
    FillRect(dc, &box, brush);
    return 1;
}

LRESULT SetCursorFor(WindowManager& wm, const Window& w, WPARAM wParam, LPARAM lParam)
{
    // The parent is asked before the child decides, and if it passes the message on here, its own
    // parent is asked before it. A nonzero answer means the cursor is settled.
    if (!wm.IsTopLevel(w) && wm.Send(w.parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    // wParam names the window under the mouse. A parent asked on behalf of a child stops here, so
    // its class cursor does not replace the child's.
    if (HWND(wParam) != w.handle)
        return FALSE;
    // The cast to a signed type matters, because HTERROR is negative.
    auto hit = static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam)));
    UINT mouse = HIWORD(static_cast<uint64_t>(lParam));
    if (hit == HTERROR) {
        // Only a button press beeps; mere movement over the window stays silent.
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
            MessageBeep(0);
        return FALSE;
    }
    if (hit == HTCLIENT) {
        if (!w.cls->info.hCursor)
            return FALSE;
        wm.Input().SetCursor(w.cls->info.hCursor);
        return TRUE;
    }
    // The sizing edges show which way they size; everything else in the frame shows the arrow.
    static const std::pair<LRESULT, LPCSTR> kEdgeCursors[] = {
        { HTLEFT, IDC_SIZEWE }, { HTRIGHT, IDC_SIZEWE }, { HTTOP, IDC_SIZENS }, { HTBOTTOM, IDC_SIZENS },
        { HTTOPLEFT, IDC_SIZENWSE }, { HTBOTTOMRIGHT, IDC_SIZENWSE }, { HTTOPRIGHT, IDC_SIZENESW },
        { HTBOTTOMLEFT, IDC_SIZENESW },
    };
    LPCSTR shape = IDC_ARROW;
    for (const auto& [edge, cursor] : kEdgeCursors)
        if (edge == hit)
            shape = cursor;
    wm.Input().SetCursor(wm.Cursors().Standard(shape));
    return TRUE;
}

// Turns a button press in the frame into a system command. The low four bits of the command carry
// the hit code or the sizing edge, which SystemCommand masks off to find the command and reads
// again for menus and scroll bars.
void ButtonInFrame(WindowManager& wm, const Window& w, WPARAM hit, LPARAM lParam)
{
    HWND hwnd = w.handle;
    switch (static_cast<LRESULT>(hit)) {
    case HTCAPTION:
        // A click on an icon opens its system menu.
        if (w.Minimized() && (w.style & WS_SYSMENU))
            wm.Send(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_MOUSEMENU | HTSYSMENU), lParam);
        else
            wm.Send(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_MOVE | HTCAPTION), lParam);
        return;
    case HTMINBUTTON:
    case HTMAXBUTTON:
        if (SizeMoveLoop(wm).TrackBox(hwnd, static_cast<LRESULT>(hit))) {
            // Looked up again, since the window may have changed or gone during the tracking. The
            // maximize box restores a window that is already maximized.
            Window* again = wm.Find(hwnd);
            WPARAM command = hit == HTMINBUTTON ? SC_MINIMIZE : again && again->Maximized() ? SC_RESTORE : SC_MAXIMIZE;
            wm.Send(hwnd, WM_SYSCOMMAND, command, lParam);
        }
        return;
    case HTHSCROLL:
    case HTVSCROLL:
        wm.Send(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>((hit == HTVSCROLL ? SC_VSCROLL : SC_HSCROLL) | hit), lParam);
        return;
    case HTSYSMENU:
    case HTMENU:
        wm.Send(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_MOUSEMENU | hit), lParam);
        return;
    default:
        // The edge codes run in a row from HTLEFT, and the command counts them from 1: HTLEFT
        // gives SC_SIZE + 1, and HTTOP, two further on, gives SC_SIZE + 3. Without WS_THICKFRAME a
        // press on the edge does nothing.
        if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT && (w.style & WS_THICKFRAME))
            wm.Send(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_SIZE | (hit - HTLEFT + 1)), lParam);
        return;
    }
}

void DoubleClickInFrame(WindowManager& wm, const Window& w, WPARAM hit, LPARAM lParam)
{
    // The icon is tested first, so it opens on a double click even when the window has no maximize
    // box.
    if (hit == HTCAPTION && w.Minimized())
        wm.Send(w.handle, WM_SYSCOMMAND, SC_RESTORE, lParam);
    else if (hit == HTCAPTION && (w.style & WS_MAXIMIZEBOX))
        wm.Send(w.handle, WM_SYSCOMMAND, w.Maximized() ? SC_RESTORE : SC_MAXIMIZE, lParam);
    else if (hit == HTSYSMENU && (w.style & WS_SYSMENU))
        wm.Send(w.handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
}

void SystemCommand(WindowManager& wm, HWND hwnd, WPARAM command, LPARAM lParam)
{
    // Masking the low four bits lets SC_SIZE + 3 reach the same case as plain SC_SIZE.
    switch (command & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE:
        // The whole command goes along, because its low bits tell which edge was caught, or that
        // it was the caption.
        SizeMoveLoop(wm).MoveOrSize(hwnd, command, UnpackPoint(lParam));
        return;
    case SC_MINIMIZE:
        wm.Positions().Show(hwnd, SW_MINIMIZE);
        return;
    case SC_MAXIMIZE:
        wm.Positions().Show(hwnd, SW_SHOWMAXIMIZED);
        return;
    case SC_RESTORE:
        wm.Positions().Show(hwnd, SW_RESTORE);
        return;
    case SC_CLOSE:
        // Closing is only asked for here. The window's own procedure sees WM_CLOSE first and may
        // keep the window; it is destroyed when that message is passed on to DefWindowProc.
        wm.Send(hwnd, WM_CLOSE, 0, 0);
        return;
    case SC_TASKLIST:
        TaskList::Run();
        return;
    case SC_SCREENSAVE:
        ScreenSaverStarter::RunConfiguredSaver();
        return;
    case SC_HSCROLL:
    case SC_VSCROLL:
        controls::WindowScrollBars::Track(hwnd, static_cast<LRESULT>(command & 0x000F), UnpackPoint(lParam));
        return;
    case SC_MOUSEMENU:
        MenuTracker(wm, hwnd).TrackMouse(static_cast<LRESULT>(command & 0x000F), UnpackPoint(lParam));
        return;
    case SC_KEYMENU:
        // Not while a window holds the mouse: the menu would take it from under a drag, which would
        // then never see its button go up.
        if (!wm.Focus().Capture())
            MenuTracker(wm, hwnd).TrackKeyboard(static_cast<char>(LOWORD(static_cast<uint64_t>(lParam))));
        return;
    default:
        return;
    }
}

LRESULT TextMessage(Window& w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETTEXT:
        // A null pointer clears the text.
        w.text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        return TRUE;
    case WM_GETTEXT:
        return CopyText(w.text, reinterpret_cast<LPSTR>(lParam), wParam);
    default: // WM_GETTEXTLENGTH
        return static_cast<LRESULT>(w.text.size());
    }
}

} // namespace

// A handle that names no window gets 0, as does a message without a case of its own.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowManager& wm = CurrentWindows();
    Window* w = wm.Find(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The name can be a resource id instead of text, and such a number must not be read as a
        // string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE:
        // With wParam set, lParam points at NCCALCSIZE_PARAMS, whose first rectangle is the
        // proposed window; otherwise it points at a single rectangle. Either one is overwritten
        // with the client area.
        if (lParam)
            CalcClient(wm, *w, wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam));
        return 0;
    case WM_NCHITTEST:
        return HitTest(wm, *w, lParam);
    case WM_NCPAINT:
        NonClientPainter(wm).Paint(hwnd);
        return 0;
    case WM_NCACTIVATE:
        // Stored before painting, so that the frame can be drawn in its new state.
        w->ncActive = wParam != 0;
        NonClientPainter(wm).Paint(hwnd);
        return TRUE;
    case WM_SETTEXT: {
        // An icon's title lies on the desktop: the old one goes and the new one shows.
        gdi::Region title = wm.Painter().IconTitleArea(*w);
        LRESULT result = TextMessage(*w, msg, wParam, lParam);
        // The title's area depends on the text, so it is taken before and after the change. The
        // union is exposed because a shorter title uncovers part of the old one.
        title.Union(wm.Painter().IconTitleArea(*w));
        wm.Painter().ExposeScreen(title);
        // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so both are tested; a window
        // with only a border has no title to repaint.
        if ((w->style & WS_CAPTION) == WS_CAPTION)
            NonClientPainter(wm).Paint(hwnd);
        return result;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return TextMessage(*w, msg, wParam, lParam);
    case WM_PAINT:
    case WM_PAINTICON: {
        PAINTSTRUCT ps;
        // The BeginPaint and EndPaint pair is needed even when nothing is drawn: it validates the
        // update area, without which WM_PAINT would keep coming.
        BeginPaint(hwnd, &ps);
        // BeginPaint can send messages to the window, which may destroy it, so it is looked up
        // again before its class is read.
        if (msg == WM_PAINTICON && (w = wm.Find(hwnd)) != nullptr && w->cls->info.hIcon)
            DrawIcon(ps.hdc, 0, 0, w->cls->info.hIcon);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        return Erase(wm, *w, HDC(wParam), msg == WM_ICONERASEBKGND);
    case WM_CTLCOLOR: {
        HDC dc = HDC(wParam);
        SetBkColor(dc, wm.Settings().Color(COLOR_WINDOW));
        SetTextColor(dc, wm.Settings().Color(COLOR_WINDOWTEXT));
        bool scrollBar = HIWORD(static_cast<uint64_t>(lParam)) == CTLCOLOR_SCROLLBAR;
        // The brush handle itself is the answer. The control fills its background with it, while
        // the colours set in the dc apply to its text.
        return wm.Settings().Brush(scrollBar ? COLOR_SCROLLBAR : COLOR_WINDOW).value;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_ACTIVATE:
        // The high word of lParam is nonzero for a minimized window, which is not given the focus.
        if (wParam != WA_INACTIVE && !HIWORD(static_cast<uint64_t>(lParam)))
            SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        // The parent may decide for the child; only when it answers 0 does the child answer for
        // itself.
        if (!wm.IsTopLevel(*w))
            if (LRESULT parent = wm.Send(w->parent, WM_MOUSEACTIVATE, wParam, lParam))
                return parent;
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        return SetCursorFor(wm, *w, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        ButtonInFrame(wm, *w, wParam, lParam);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        DoubleClickInFrame(wm, *w, wParam, lParam);
        return 0;
    case WM_SYSCOMMAND:
        SystemCommand(wm, hwnd, wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt (or F10) pressed and released with no key between opens the menu bar.
        wm.Menus().altAlone = wParam == VK_MENU || wParam == VK_F10;
        // The command goes to the top-level window, because the key message may have reached a
        // child inside it.
        if (wParam == VK_F4 && (static_cast<uint64_t>(lParam) & kAltDown))
            wm.Send(wm.TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_KEYDOWN:
        wm.Menus().altAlone = false;
        return 0;
    case WM_SYSKEYUP:
    case WM_KEYUP:
        // The exchange clears the flag while reading it, so one press opens the menu bar at most
        // once.
        if ((wParam == VK_MENU || wParam == VK_F10) && std::exchange(wm.Menus().altAlone, false))
            wm.Send(wm.TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSCHAR:
        wm.Menus().altAlone = false;
        // The character travels in lParam and reaches TrackKeyboard; Alt alone sends 0 there
        // instead.
        if (static_cast<uint64_t>(lParam) & kAltDown)
            wm.Send(wm.TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(static_cast<BYTE>(wParam)));
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // Limits apply to windows with a sizing frame and to those that are neither popup nor
        // child. A minimized window is left out, as its size is not the one the limits are meant
        // for.
        if (pos && !(pos->flags & SWP_NOSIZE) && !w->Minimized()
            && ((w->style & WS_THICKFRAME) || !(w->style & (WS_POPUP | WS_CHILD)))) {
            MINMAXINFO limits = wm.Positions().MinMaxInfo(hwnd);
            // std::clamp needs a lower bound no greater than the upper one, so the maximum is
            // raised to the minimum where necessary: with a minimum of 120 and a maximum of 100,
            // the width becomes 120.
            pos->cx = std::clamp(pos->cx, limits.ptMinTrackSize.x, std::max(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x));
            pos->cy = std::clamp(pos->cy, limits.ptMinTrackSize.y, std::max(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y));
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos)
            return 0;
        // WM_MOVE and WM_SIZE are made here, so a procedure that keeps WM_WINDOWPOSCHANGED to
        // itself does not get them from this change.
        if (!(pos->flags & kSwpNoClientMove))
            wm.Send(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
        // The window is looked up again because its procedure may have destroyed it while handling
        // WM_MOVE.
        if (!(pos->flags & kSwpNoClientSize) && (w = wm.Find(hwnd)) != nullptr)
            wm.Send(hwnd, WM_SIZE, Positioner::SizeKind(*w),
                MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left), static_cast<WORD>(w->client.bottom - w->client.top)));
        return 0;
    }
    case WM_CANCELMODE:
        MenuTracker::Cancel(hwnd);
        // Only this window's own capture is released; a drag in another window goes on.
        if (wm.Focus().Capture() == hwnd)
            wm.Focus().ReleaseCapture();
        return 0;
    case WM_SETREDRAW:
        // Drawing switched off is a window that counts as hidden until it is switched on again.
        if (wParam)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        return 0;
    default:
        return 0;
    }
}

// A null procedure gives 0 instead of being called.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}
