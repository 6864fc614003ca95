/*
 * Decides where windows go and carries out their moves, resizes, restacking, showing, hiding,
 * minimising and maximising. SetPos is the centre: showing, state changes, placements and deferred
 * batches come down to it, and it is the one place here that stores a window's rect and client.
 * For a state change, StateRect first switches the style bits and picks the rectangle, using the
 * normal rectangle, icon position and maximised position kept in the window. Messages sent on the
 * way run the program's code, which may destroy the window, so a Window pointer must be looked up
 * again by handle after a send.
 */
#include "user/Positioner.h"

#include "kernel/HandleValues.h"
#include "user/NonClientLayout.h"
#include "user/WindowManager.h"

#include <algorithm>

namespace platform {

Positioner::~Positioner()
{
    // Batches that were begun but not ended still own their handle values; EndDefer gives back
    // those of the others.
    for (const auto& [value, list] : m_deferred)
        ReleaseHandleValue(value);
}

RECT Positioner::CreationRect(const Window& w, int x, int y, int width, int height)
{
    const SystemSettings& s = m_windows.Settings();
    bool overlapped = !(w.style & (WS_POPUP | WS_CHILD));
    int screenX = s.Metric(SM_CXSCREEN);
    int screenY = s.Metric(SM_CYSCREEN);
    // CW_USEDEFAULT in x makes y meaningless too, just as in width it does for the height. Popups
    // and children get 0 for both instead of a default.
    if (x == CW_USEDEFAULT) {
        x = y = 0;
        if (overlapped) {
            // Each default window steps down and right by a caption, starting over near the middle.
            int step = s.Metric(SM_CYCAPTION) + s.Metric(SM_CYFRAME);
            // With a step of 24 on a 640 by 480 screen there are 480 / 48 = 10 slots, so windows
            // start at 0, 24 and so on up to 216, then at 0 again. At least one slot is kept,
            // since the remainder below cannot divide by 0.
            int slots = std::max(1, std::min(screenX, screenY) / (2 * step));
            x = y = step * (m_cascade++ % slots);
        }
    }
    if (width == CW_USEDEFAULT) {
        width = height = 0;
        if (overlapped) {
            width = screenX * 3 / 4;
            height = screenY * 3 / 4;
        }
    }
    return RECT { x, y, x + std::max(width, 0), y + std::max(height, 0) };
}

// Fills in the defaults and then lets the program change them through WM_GETMINMAXINFO, so the
// window may be gone on return. For an unknown window the answer is a MINMAXINFO as constructed.
MINMAXINFO Positioner::MinMaxInfo(HWND hwnd)
{
    MINMAXINFO info;
    Window* w = m_windows.Find(hwnd);
    if (!w)
        return info;
    const SystemSettings& s = m_windows.Settings();
    Window* parent = m_windows.ParentOf(*w);
    RECT area = parent ? RECT { 0, 0, parent->client.right - parent->client.left, parent->client.bottom - parent->client.top }
                       : m_windows.ScreenBounds();
    // A top-level window is maximised over the screen even when it has a parent.
    if (parent && m_windows.IsTopLevel(*w))
        area = m_windows.ScreenBounds();
    // Maximised, the frame lies just outside the area, so the caption starts at its top.
    NonClientLayout layout = NonClientLayout::Of(w->style & ~(WS_MINIMIZE | WS_MAXIMIZE), w->exStyle, false, 1000, 1000, s);
    int frameX = layout.insideFrame.left;
    int frameY = layout.insideFrame.top;
    // With a frame of 5 on a 640 by 480 area the window is 650 by 490 at -5, -5, so its frame
    // falls outside on all four sides.
    info.ptMaxSize = POINT { area.right + 2 * frameX, area.bottom + 2 * frameY };
    info.ptMaxPosition = POINT { -frameX, -frameY };
    info.ptMinTrackSize = POINT { s.Metric(SM_CXMINTRACK), s.Metric(SM_CYMINTRACK) };
    info.ptMaxTrackSize = info.ptMaxSize;
    // A position of -1, -1 means none has been set.
    if (w->maxPos.x != -1 || w->maxPos.y != -1)
        info.ptMaxPosition = w->maxPos;
    m_windows.Send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

WPARAM Positioner::SizeKind(const Window& w)
{
    return w.Minimized() ? SIZE_MINIMIZED : w.Maximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

void Positioner::SendSizeAndMove(HWND hwnd, WPARAM sizeKind)
{
    Window* w = m_windows.Find(hwnd);
    if (!w)
        return;
    // Copied before the send, after which w may be invalid. The move is then read from a fresh
    // look-up, so it tells where the window is after the WM_SIZE handler has run.
    RECT c = w->client;
    m_windows.Send(hwnd, WM_SIZE, sizeKind,
        MAKELPARAM(static_cast<WORD>(c.right - c.left), static_cast<WORD>(c.bottom - c.top)));
    if ((w = m_windows.Find(hwnd)) != nullptr)
        m_windows.Send(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
}

// Asks the program through WM_WINDOWPOSCHANGING, has the client area worked out, stores the
// result, repaints, and reports with WM_WINDOWPOSCHANGED before any activation. Returns false for
// an unknown window, the desktop, or a window destroyed on the way, so a caller must not take
// false to mean that nothing happened.
bool Positioner::SetPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    Window* w = m_windows.Find(hwnd);
    if (!w || hwnd == m_windows.DesktopHandle())
        return false;
    WINDOWPOS pos { hwnd, insertAfter, x, y, std::max(width, 0), std::max(height, 0), flags };
    // Drops requests that would change nothing: showing a visible window, moving it to where it
    // is, or raising the first child of its parent to the top. It is run again after
    // WM_WINDOWPOSCHANGING, because the handler may have edited pos.
    auto normalize = [&](const Window& win) {
        pos.flags &= win.Visible() ? ~SWP_SHOWWINDOW : ~SWP_HIDEWINDOW;
        if (pos.x == win.rect.left && pos.y == win.rect.top)
            pos.flags |= SWP_NOMOVE;
        if (pos.cx == win.rect.right - win.rect.left && pos.cy == win.rect.bottom - win.rect.top)
            pos.flags |= SWP_NOSIZE;
        if (!(pos.flags & SWP_NOZORDER)) {
            Window* parent = m_windows.ParentOf(win);
            if (pos.hwndInsertAfter == HWND_TOP && parent && !parent->children.empty() && parent->children.front() == hwnd)
                pos.flags |= SWP_NOZORDER;
        }
    };
    normalize(*w);
    if (!(pos.flags & SWP_NOSENDCHANGING)) {
        m_windows.Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if ((w = m_windows.Find(hwnd)) == nullptr)
            return false;
        normalize(*w);
    }
    // The old state is saved after the last chance for the program to refuse or alter the change
    // and before anything is written, as the repainting needs to know what was covered.
    RECT oldRect = w->rect;
    RECT oldClient = w->client;
    gdi::Region oldArea;
    if (m_windows.IsShown(*w))
        oldArea = gdi::Region(m_windows.ScreenRect(*w));
    // The title of an icon lies on the desktop below it, and moves with it.
    gdi::Region titles = m_windows.Painter().IconTitleArea(*w);

    RECT rect = oldRect;
    if (!(pos.flags & SWP_NOMOVE))
        rect = gdi::OffsetBy(rect, pos.x - rect.left, pos.y - rect.top);
    if (!(pos.flags & SWP_NOSIZE)) {
        rect.right = rect.left + pos.cx;
        rect.bottom = rect.top + pos.cy;
    }
    // On a plain move the client area travels with the window; it is worked out anew only for a
    // new size or a changed frame.
    RECT client = gdi::OffsetBy(oldClient, rect.left - oldRect.left, rect.top - oldRect.top);
    if (!(pos.flags & SWP_NOSIZE) || (pos.flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS params;
        // The first rectangle goes in as the proposed window and comes back as its client area, in
        // the same coordinates.
        params.rgrc[0] = rect;
        params.rgrc[1] = oldRect;
        params.rgrc[2] = oldClient;
        params.lppos = &pos;
        m_windows.Send(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        if ((w = m_windows.Find(hwnd)) == nullptr)
            return false;
        client = params.rgrc[0];
    }
    w->rect = rect;
    w->client = client;
    bool zChanged = !(pos.flags & SWP_NOZORDER);
    gdi::Region restacked;
    if (zChanged)
        restacked = m_windows.PlaceInZOrder(*w, pos.hwndInsertAfter);
    if (pos.flags & SWP_SHOWWINDOW)
        w->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW)
        w->style &= ~WS_VISIBLE;
    // These two flags go out in pos with WM_WINDOWPOSCHANGED, telling its handler whether the
    // client area itself was resized or moved, which can differ from the window.
    if (client.right - client.left == oldClient.right - oldClient.left
        && client.bottom - client.top == oldClient.bottom - oldClient.top)
        pos.flags |= kSwpNoClientSize;
    if (client.left == oldClient.left && client.top == oldClient.top)
        pos.flags |= kSwpNoClientMove;

    // The mask matches only when both flags are set, so either a move or a resize counts as a
    // change.
    bool changed = (pos.flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)
        || (pos.flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW)) || zChanged;
    if (changed && !(pos.flags & SWP_NOREDRAW)) {
        WindowPainter& painter = m_windows.Painter();
        bool shown = m_windows.IsShown(*w);
        gdi::Region newArea;
        if (shown)
            newArea = gdi::Region(m_windows.ScreenRect(*w));
        // A window 100 wide moved 30 to the right uncovers the 30 columns it left; its new place
        // is repainted by InvalidateWhole below.
        gdi::Region exposed = oldArea;
        // What lies beneath a transparent window shows through it at its new place too.
        if (!(w->exStyle & WS_EX_TRANSPARENT))
            exposed.Subtract(newArea);
        else
            exposed.Union(newArea);
        titles.Union(m_windows.Painter().IconTitleArea(*w));
        exposed.Union(titles);
        // A new order shows other windows, or other parts of them, wherever one came above another:
        // its owned windows move with a window, and a hidden owner's go where it goes.
        exposed.Union(restacked);
        painter.ExposeScreen(exposed);
        if (shown)
            painter.InvalidateWhole(hwnd);
    }
    // Comes after the window is hidden, so that activation passes on from a window already out of
    // sight. This may run program code, hence the look-up that follows.
    if (pos.flags & SWP_HIDEWINDOW)
        m_windows.Focus().WindowGoing(hwnd);
    if (!m_windows.Find(hwnd))
        return false;
    m_windows.Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // Asked to show or to come forward, a window is activated even when it already was shown or in
    // front: a minimised window restored from the top of the z-order, say.
    bool forward = !(flags & SWP_NOZORDER) || (flags & SWP_SHOWWINDOW);
    if ((w = m_windows.Find(hwnd)) != nullptr && !(pos.flags & SWP_NOACTIVATE) && m_windows.IsTopLevel(*w)
        && w->Visible() && forward)
        m_windows.Focus().SetActive(hwnd);
    return true;
}

Positioner::Target Positioner::TargetOf(int showCommand)
{
    switch (showCommand) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        return Target::Minimized;
    case SW_SHOWMAXIMIZED:
        return Target::Maximized;
    default:
        return Target::Normal;
    }
}

RECT Positioner::IconRect(const Window& w) const
{
    const SystemSettings& s = m_windows.Settings();
    if (w.iconPos.x != -1 || w.iconPos.y != -1)
        return RECT { w.iconPos.x, w.iconPos.y, w.iconPos.x + s.Metric(SM_CXICON), w.iconPos.y + s.Metric(SM_CYICON) };
    // The first free slot in the row of icons along the bottom of the parent.
    Window* parent = m_windows.ParentOf(w);
    // Icons of child windows are placed in the parent's client coordinates, so its client
    // rectangle is shifted to start at 0, 0.
    RECT area = m_windows.IsTopLevel(w) || !parent ? m_windows.ScreenBounds() : gdi::OffsetBy(parent->client, -parent->client.left, -parent->client.top);
    int spaceX = s.Metric(SM_CXICONSPACING);
    int spaceY = s.Metric(SM_CYICONSPACING);
    int iconX = s.Metric(SM_CXICON);
    int iconY = s.Metric(SM_CYICON);
    // With a spacing of 75, an icon of 32 and a bottom of 480 this gives 480 - 75 + 10 = 415. If
    // titles need 40 below the icon, the limit that follows raises it to 408.
    int top = area.bottom - spaceY + (spaceY - iconY) / 4;
    // The bottom row leaves a title its lines below the icon rather than over it.
    if (m_windows.IsTopLevel(w) || !parent)
        top = std::min(top, area.bottom - m_windows.Painter().IconTitleRoom() - iconY);
    for (int left = area.left + (spaceX - iconX) / 2;; left += spaceX) {
        RECT slot { left, top, left + iconX, top + iconY };
        // A slot is taken when another minimised child of the same parent overlaps it, wherever
        // that icon came from.
        bool taken = parent && std::any_of(parent->children.begin(), parent->children.end(), [&](HWND h) {
            Window* other = m_windows.Find(h);
            return other && other != &w && other->Minimized() && !gdi::IsEmptyRect(gdi::Intersection(other->rect, slot));
        });
        // The last slot in the row is handed out even when taken, which ends the loop; further
        // icons then overlap there.
        if (!taken || left + spaceX >= area.right)
            return slot;
    }
}

// Switches the style bits to the new state and returns the rectangle that goes with it, without
// moving the window; ChangeState passes it to SetPos.
RECT Positioner::StateRect(Window& w, Target target)
{
    HWND hwnd = w.handle;
    switch (target) {
    case Target::Minimized:
        // The normal rectangle is saved only when leaving the normal state. Minimising a maximised
        // window keeps the older one and notes that restoring leads back to maximised; minimising
        // twice changes neither.
        if (!w.Minimized()) {
            w.restoreToMaximized = w.Maximized();
            if (!w.Maximized())
                w.normalRect = w.rect;
        }
        w.style = (w.style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        return IconRect(w);
    case Target::Maximized: {
        if (!w.Maximized() && !w.Minimized())
            w.normalRect = w.rect;
        MINMAXINFO info = MinMaxInfo(hwnd);
        // MinMaxInfo has sent a message, so w may no longer exist. The empty rectangle is not
        // used, as ChangeState checks for the window first.
        Window* again = m_windows.Find(hwnd);
        if (!again)
            return RECT {};
        again->style = (again->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        return RECT { info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
            info.ptMaxPosition.y + info.ptMaxSize.y };
    }
    case Target::Normal:
        // The window still counts as minimised in this inner call, so its icon rectangle is not
        // saved as the normal one. A second restore then finds it maximised and goes on to
        // normalRect.
        if (w.Minimized() && w.restoreToMaximized)
            return StateRect(w, Target::Maximized);
        w.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        return w.normalRect;
    }
    return w.rect;
}

void Positioner::ChangeState(HWND hwnd, Target target, HWND insertAfter, UINT flags)
{
    Window* w = m_windows.Find(hwnd);
    if (!w)
        return;
    // Taken while the window still has its old style, since StateRect may clear WS_MINIMIZE and
    // with it the icon's title.
    const gdi::Region title = m_windows.Painter().IconTitleArea(*w);
    RECT r = StateRect(*w, target);
    if (!m_windows.Find(hwnd))
        return;
    // Show passes its flags with SWP_NOSIZE and SWP_NOMOVE set, which would cancel the new
    // rectangle. SWP_FRAMECHANGED has the client area worked out again even if the size stays the
    // same, as the frame depends on the state.
    SetPos(hwnd, insertAfter, r.left, r.top, r.right - r.left, r.bottom - r.top,
        (flags & ~(SWP_NOSIZE | SWP_NOMOVE)) | SWP_FRAMECHANGED);
    if ((w = m_windows.Find(hwnd)) != nullptr && !w->Minimized())
        m_windows.Painter().ExposeScreen(title);
}

void Positioner::SetMinMax(HWND hwnd, int showCommand)
{
    ChangeState(hwnd, TargetOf(showCommand), HWND(), SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Positioner::Show(HWND hwnd, int showCommand)
{
    Window* w = m_windows.Find(hwnd);
    if (!w || hwnd == m_windows.DesktopHandle())
        return false;
    // Both are noted before any message goes out: the first is the return value, and the second is
    // needed after the window may have lost the activation.
    bool wasVisible = w->Visible();
    bool wasActive = m_windows.Focus().Active() == hwnd;
    UINT flags = SWP_NOSIZE | SWP_NOMOVE;
    bool changeState = false;
    switch (showCommand) {
    case SW_HIDE:
        // Hiding a hidden window sends no messages and repaints nothing.
        if (!wasVisible)
            return false;
        flags |= SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOACTIVATE;
        break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
        flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE;
        changeState = !w->Minimized();
        break;
    case SW_SHOWMINIMIZED:
        flags |= SWP_SHOWWINDOW;
        changeState = !w->Minimized();
        break;
    case SW_SHOWMAXIMIZED:
        flags |= SWP_SHOWWINDOW;
        changeState = !w->Maximized();
        break;
    case SW_SHOWNA:
        flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOW:
        flags |= SWP_SHOWWINDOW;
        break;
    case SW_SHOWNOACTIVATE:
        flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE;
        changeState = w->Minimized() || w->Maximized();
        break;
    default: // SW_SHOWNORMAL, SW_RESTORE
        flags |= SWP_SHOWWINDOW;
        changeState = w->Minimized() || w->Maximized();
        break;
    }
    // A child keeps its place in the z-order: the creation order of siblings means something.
    if (!m_windows.IsTopLevel(*w))
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    bool show = showCommand != SW_HIDE;
    // WM_SHOWWINDOW tells of a change in visibility, so minimising or restoring a visible window
    // does not send it.
    if (show != wasVisible) {
        m_windows.Send(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if ((w = m_windows.Find(hwnd)) == nullptr)
            return wasVisible;
    }
    if (changeState)
        ChangeState(hwnd, TargetOf(showCommand), HWND_TOP, flags);
    else
        SetPos(hwnd, HWND_TOP, w->rect.left, w->rect.top, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top, flags);
    // Minimising the active window hands the activation on.
    if ((showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINNOACTIVE) && wasActive && m_windows.Find(hwnd))
        m_windows.Focus().WindowGoing(hwnd);
    return wasVisible;
}

// Returns whether the window was disabled before the call, not whether the call worked; an unknown
// window also gives false.
bool Positioner::Enable(HWND hwnd, bool enable)
{
    Window* w = m_windows.Find(hwnd);
    if (!w)
        return false;
    bool wasDisabled = w->Disabled();
    if (enable == !wasDisabled)
        return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        // Sent while the window is still enabled, so that it can end a drag or other mode of its
        // own before input stops.
        m_windows.Send(hwnd, WM_CANCELMODE, 0, 0);
        if ((w = m_windows.Find(hwnd)) == nullptr)
            return wasDisabled;
        w->style |= WS_DISABLED;
        Activation& focus = m_windows.Focus();
        // A control inside that holds the capture keeps it: its button-up still comes to it and
        // ends its press, which nothing else would tell it.
        if (focus.Capture() == hwnd)
            focus.ReleaseCapture();
        // Keyboard input must not go on to a control inside a disabled window, so the focus is
        // left with no window.
        if (focus.Focus() && m_windows.IsDescendant(hwnd, focus.Focus()))
            focus.SetFocus(HWND());
    }
    m_windows.Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

bool Positioner::GetPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    Window* w = m_windows.Find(hwnd);
    if (!w || !placement)
        return false;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = w->restoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
    placement->showCmd = static_cast<UINT>(w->Minimized() ? SW_SHOWMINIMIZED : w->Maximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    // For a minimised window this is where its icon stands now; otherwise it is the remembered
    // place, -1, -1 if none is set.
    placement->ptMinPosition = w->Minimized() ? POINT { w->rect.left, w->rect.top } : w->iconPos;
    placement->ptMaxPosition = w->maxPos;
    // normalRect is current only while the window is minimised or maximised; in the normal state
    // the rect itself is the answer.
    placement->rcNormalPosition = (w->Minimized() || w->Maximized()) ? w->normalRect : w->rect;
    return true;
}

bool Positioner::SetPlacement(HWND hwnd, const WINDOWPLACEMENT& placement)
{
    Window* w = m_windows.Find(hwnd);
    if (!w)
        return false;
    const RECT& n = placement.rcNormalPosition;
    // Stored before Show is called below, so that a restore there already goes to the new
    // rectangle.
    w->normalRect = n;
    if (placement.flags & WPF_SETMINPOSITION)
        w->iconPos = placement.ptMinPosition;
    w->maxPos = placement.ptMaxPosition;
    w->restoreToMaximized = (placement.flags & WPF_RESTORETOMAXIMIZED) != 0;
    // A minimised or maximised window stays where it is for now and takes up the new rectangle
    // when it is next restored.
    if (!w->Minimized() && !w->Maximized())
        SetPos(hwnd, HWND(), n.left, n.top, n.right - n.left, n.bottom - n.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_windows.Find(hwnd) && placement.showCmd != SW_HIDE)
        Show(hwnd, placement.showCmd);
    return m_windows.Find(hwnd) != nullptr;
}

// A negative count or a lack of handle values gives the null handle. The count merely reserves
// room, so a batch may grow beyond it.
HDWP Positioner::BeginDefer(int count)
{
    WORD value = count < 0 ? 0 : AllocateHandleValue();
    if (!value)
        return HDWP();
    m_deferred[value].reserve(static_cast<size_t>(count));
    return HDWP(value);
}

// Only records the move; nothing is sent or changed until EndDefer. An unknown batch or window
// gives the null handle, so callers must go on with the returned one.
HDWP Positioner::Defer(HDWP info, const WINDOWPOS& pos)
{
    auto it = m_deferred.find(info.value);
    if (it == m_deferred.end() || !m_windows.Find(pos.hwnd))
        return HDWP();
    it->second.push_back(pos);
    return info;
}

bool Positioner::EndDefer(HDWP info)
{
    auto it = m_deferred.find(info.value);
    if (it == m_deferred.end())
        return false;
    // The list is taken out and its handle released before the first move, because SetPos sends
    // messages whose handlers may begin or end batches themselves and so change m_deferred.
    std::vector<WINDOWPOS> moves = std::move(it->second);
    m_deferred.erase(it);
    ReleaseHandleValue(info.value);
    // The moves run in the order they were recorded. A window destroyed by an earlier one is
    // passed over, as SetPos no longer finds it, and the result is still true.
    for (const WINDOWPOS& p : moves)
        SetPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags);
    return true;
}

} // namespace platform
