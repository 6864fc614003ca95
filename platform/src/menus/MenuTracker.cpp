/*
 * Runs an open menu as a stack of levels: level 0 is the bar or the first pop-up, and each further
 * level is a pop-up opened from the one below. A Track method starts level 0, then Run pulls
 * messages and hands them to HandleMouse, HandleKey or HandleChar until one returns Step::End or
 * the menu is cancelled. End then tears the levels down and posts the command that Choose stored.
 * Messages sent to the owner run its code, which may destroy menus, windows or the owner itself,
 * so handles are looked up again after many of the sends.
 */
#include "menus/MenuTracker.h"

#include "gdi/RectMath.h"
#include "kernel/Desktop.h"
#include "menus/MenuPainter.h"
#include "platform/Hooks.h"
#include "platform/Input.h"
#include "platform/Menus.h"
#include "platform/MessageBox.h"
#include "platform/Painting.h"
#include "platform/Windows.h"
#include "user/NonClientLayout.h"
#include "user/NonClientPainter.h"
#include "user/CurrentWindows.h"
#include "user/MessageFilter.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// The trackers whose loops run now, innermost last; each lives on the stack of its owner's task.
std::vector<MenuTracker*>& Trackers()
{
    static std::vector<MenuTracker*> trackers;
    return trackers;
}

// A double click's second press counts as a press.
bool IsButtonDown(UINT m)
{
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK
        || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
}

bool IsButtonUp(UINT m) { return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP; }

bool Inside(const RECT& r, POINT p) { return gdi::RectContains(r, p.x, p.y); }

// Window procedure of the pop-up windows. It only paints and stays inactive; the tracker's loop
// takes the mouse and keyboard input.
LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        WindowManager& wm = CurrentWindows();
        // CreatePopupWindow stores the menu handle in window word 0. If the menu has been
        // destroyed, nothing is drawn, but the paint is still ended.
        if (Menu* menu = wm.Menus().Find(HMENU(GetWindowWord(hwnd, 0)))) {
            RECT client;
            GetClientRect(hwnd, &client);
            MenuPainter(dc).PaintPopup(*menu, client);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Reports the background as erased, so the default erase does not run before PaintPopup.
    case WM_ERASEBKGND:
        return 1;
    // A click must not activate the pop-up, or the owner would lose its active frame.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

MenuTracker::MenuTracker(WindowManager& windows, HWND owner)
    : m_windows(windows)
    , m_owner(owner)
{
    Trackers().push_back(this);
}

// Removes this tracker wherever it stands in the list, so that Cancel cannot reach a tracker that
// is gone.
MenuTracker::~MenuTracker() { std::erase(Trackers(), this); }

// Dismisses each tracker of this owner, not just the innermost one.
void MenuTracker::Cancel(HWND owner)
{
    for (MenuTracker* tracker : Trackers())
        if (tracker->m_owner == owner)
            tracker->Dismiss();
}

// The menu leaves the screen now; the levels stay for End, since the code that was running when the
// owner was told to cancel may still hold them.
void MenuTracker::Dismiss()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    for (const Level& level : m_levels) {
        Unhilite(level);
        // Hidden rather than destroyed: End destroys the windows once the loop has unwound.
        if (level.window)
            ShowWindow(level.window, SW_HIDE);
    }
    if (m_barMode && !m_levels.empty())
        NonClientPainter(m_windows).Paint(m_owner);
    // A loop waiting for input wakes to end.
    if (m_waiting)
        PostMessage(m_owner, WM_NULL, 0, 0);
}

// Null when the menu was destroyed while its level is still open. The level index must be below
// m_levels.size().
Menu* MenuTracker::MenuOf(size_t level) const { return m_windows.Menus().Find(m_levels[level].menu); }

bool MenuTracker::IsSystem(HMENU menu) const
{
    Menu* m = m_windows.Menus().Find(menu);
    return m && m->systemOf;
}

void MenuTracker::SendInitMenu(HMENU menu)
{
    // wParam tells the owner whether this is a TrackPopupMenu-style pop-up: FALSE for the bar,
    // TRUE otherwise. m_barMode must therefore be set before this call.
    m_windows.Send(m_owner, WM_ENTERMENULOOP, m_barMode ? FALSE : TRUE, 0);
    m_windows.Send(m_owner, WM_INITMENU, menu.value, 0);
}

// Makes the bar level 0, with no window of its own. Child windows, minimized windows and windows
// without a live menu are refused before the owner is told anything.
bool MenuTracker::StartBar()
{
    Window* w = m_windows.Find(m_owner);
    if (!w || !w->menu || !m_windows.Menus().Find(w->menu) || (w->style & WS_CHILD) || w->Minimized())
        return false;
    m_barMode = true;
    SendInitMenu(w->menu);
    // The owner may have destroyed itself or replaced its menu while handling WM_INITMENU, so both
    // are found again and w->menu is read afresh.
    if (!(w = m_windows.Find(m_owner)) || !m_windows.Menus().Find(w->menu))
        return false;
    RECT screen = m_windows.ScreenRect(*w);
    NonClientLayout l = NonClientLayout::Of(w->style, w->exStyle, true, screen.right - screen.left,
        screen.bottom - screen.top, m_windows.Settings());
    RECT bar = gdi::OffsetBy(l.menuBar, screen.left, screen.top);
    Menu* menu = m_windows.Menus().Find(w->menu);
    // The level's rectangle is in screen coordinates while the layout starts at 0, 0; SpotAt and
    // OpenSelected convert between the two.
    m_levels.push_back(Level { w->menu, HWND(), bar,
        MenuLayout::Bar(*menu, RECT { 0, 0, bar.right - bar.left, bar.bottom - bar.top }), -1 });
    return true;
}

// Makes a pop-up level 0. The alignment flags move the point before the window is created: with a
// width of 120, centring at x 300 puts the left edge at 240, and right alignment puts it at 180.
bool MenuTracker::StartPopup(HMENU handle, POINT at, UINT align)
{
    Menu* menu = m_windows.Menus().Find(handle);
    if (!menu || !m_windows.Find(m_owner))
        return false;
    SendInitMenu(handle);
    // The standard graying comes before WM_INITMENUPOPUP, so the owner's own changes to the items
    // are kept.
    if (IsSystem(handle))
        PrepareSystemMenu(handle);
    m_windows.Send(m_owner, WM_INITMENUPOPUP, handle.value, MAKELPARAM(0, IsSystem(handle) ? 1 : 0));
    if (!(menu = m_windows.Menus().Find(handle)) || !m_windows.Find(m_owner))
        return false;
    // Measured only after the owner has had its chance to change the items.
    MenuLayout layout = MenuLayout::Popup(*menu);
    if (align & TPM_CENTERALIGN)
        at.x -= layout.Width() / 2;
    else if (align & TPM_RIGHTALIGN)
        at.x -= layout.Width();
    if (align & kRiseAbove)
        at.y -= layout.Height();
    RECT screen { at.x, at.y, at.x + layout.Width(), at.y + layout.Height() };
    HWND window = CreatePopupWindow(handle, screen);
    if (!window)
        return false;
    // The rectangle is read back from the window, since CreatePopupWindow may have shifted it to
    // fit the screen.
    m_levels.push_back(Level { handle, window, m_windows.ScreenRect(*m_windows.Find(window)), layout, -1 });
    return true;
}

bool MenuTracker::StartSystemMenu()
{
    Window* w = m_windows.Find(m_owner);
    if (!w || !(w->style & WS_SYSMENU))
        return false;
    // The system menu drops from the system box.
    RECT rect = m_windows.ScreenRect(*w);
    NonClientLayout l = NonClientLayout::Of(w->style, w->exStyle, static_cast<bool>(w->menu),
        rect.right - rect.left, rect.bottom - rect.top, m_windows.Settings());
    HMENU system = m_windows.Menus().SystemMenu(m_owner, false);
    // An icon's menu rises above it, leaving the icon free for the second click of a double click.
    if (w->Minimized())
        return StartPopup(system, POINT { rect.left, rect.top }, kRiseAbove);
    return StartPopup(system, POINT { rect.left + l.systemBox.left, rect.top + l.systemBox.bottom }, 0);
}

// Creates and shows a pop-up window at the wanted rectangle, or as near as the screen allows,
// registering the window class on first use. Returns a null handle on failure.
HWND MenuTracker::CreatePopupWindow(HMENU menu, RECT screen)
{
    if (!m_windows.FindClass(kPopupClass, HINSTANCE())) {
        WNDCLASS wc;
        wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
        wc.lpfnWndProc = PopupProc;
        wc.cbWndExtra = sizeof(WORD);
        wc.lpszClassName = kPopupClass;
        m_windows.RegisterClass(wc);
    }
    // Kept on the screen: pushed back from the right and bottom edges.
    RECT bounds = m_windows.ScreenBounds();
    int width = screen.right - screen.left;
    int height = screen.bottom - screen.top;
    // On a screen 640 wide, a pop-up 100 wide wanted at x 600 goes to 540. The outer max makes the
    // left and top edges win when the pop-up is larger than the screen.
    int x = std::max(bounds.left, std::min(screen.left, bounds.right - width));
    int y = std::max(bounds.top, std::min(screen.top, bounds.bottom - height));
    HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, kPopupClass, "", WS_POPUP, x, y, width, height, m_owner, HMENU(),
        HINSTANCE(), nullptr);
    if (!hwnd)
        return HWND();
    // The handle must be stored before the window is shown, because UpdateWindow paints at once
    // and PopupProc reads it.
    SetWindowWord(hwnd, 0, menu.value);
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(hwnd);
    return hwnd;
}

// Grays the system commands that do not fit the window's state and styles. A maximized window, for
// example, can be restored but not moved, sized or maximized again.
void MenuTracker::PrepareSystemMenu(HMENU menu)
{
    Window* w = m_windows.Find(m_owner);
    if (!w)
        return;
    bool minimized = w->Minimized();
    bool maximized = w->Maximized();
    const std::pair<UINT, bool> states[] = {
        { SC_RESTORE, minimized || maximized },
        { SC_MOVE, !maximized },
        { SC_SIZE, (w->style & WS_THICKFRAME) && !minimized && !maximized },
        { SC_MINIMIZE, (w->style & WS_MINIMIZEBOX) && !minimized },
        { SC_MAXIMIZE, (w->style & WS_MAXIMIZEBOX) && !maximized },
    };
    // Ids the program has removed from its copy are skipped, and items of its own keep their
    // flags.
    for (const auto& [id, enabled] : states)
        if (auto ref = m_windows.Menus().Locate(menu, id, MF_BYCOMMAND))
            ref->Item().flags = (ref->Item().flags & ~(MF_GRAYED | MF_DISABLED)) | (enabled ? 0u : static_cast<UINT>(MF_GRAYED));
}

// A pop-up repaints in its own window; the bar is part of the owner's frame, so the frame is
// painted instead.
void MenuTracker::RedrawLevel(size_t level)
{
    if (m_levels[level].window) {
        InvalidateRect(m_levels[level].window, nullptr, FALSE);
        UpdateWindow(m_levels[level].window);
    }
    else
        NonClientPainter(m_windows).Paint(m_owner);
}

// Moves the level's highlight to an item, redraws and reports it with WM_MENUSELECT. It opens and
// closes nothing; callers use CloseAbove and OpenSelected for that. Choosing the item already
// selected does nothing, so mouse moves within one item do not repeat the message.
void MenuTracker::Select(size_t level, int item, bool byMouse)
{
    Level& l = m_levels[level];
    Menu* menu = MenuOf(level);
    if (!menu || l.selected == item)
        return;
    Unhilite(l);
    l.selected = item;
    // An index outside the menu clears the selection, and no WM_MENUSELECT is sent for it.
    if (item < 0 || static_cast<size_t>(item) >= menu->items.size()) {
        l.selected = -1;
        RedrawLevel(level);
        return;
    }
    MenuItem& chosen = menu->items[static_cast<size_t>(item)];
    chosen.flags |= MF_HILITE;
    RedrawLevel(level);
    UINT flags = chosen.flags | (IsSystem(l.menu) ? MF_SYSMENU : 0) | (byMouse ? MF_MOUSESELECT : 0);
    // An item that opens a pop-up is reported by the pop-up's handle, others by their command id.
    WPARAM which = (chosen.flags & MF_POPUP) ? chosen.Popup().value : static_cast<WPARAM>(chosen.id);
    m_windows.Send(m_owner, WM_MENUSELECT, which, MAKELPARAM(static_cast<WORD>(flags), l.menu.value));
}

// Closes the levels above this one, then opens the selected item's pop-up. Without a selection, or
// when the item is disabled or has no live pop-up, the levels above stay closed and nothing opens.
void MenuTracker::OpenSelected(size_t level, bool selectFirst)
{
    if (m_cancelled)
        return;
    CloseAbove(level);
    Level& l = m_levels[level];
    Menu* menu = MenuOf(level);
    if (!menu || l.selected < 0)
        return;
    const MenuItem& item = menu->items[static_cast<size_t>(l.selected)];
    HMENU popup = item.Popup();
    if (!popup || !item.Enabled() || !m_windows.Menus().Find(popup))
        return;
    // The index is copied before the send, since the item and level references may not outlive
    // what the owner does there.
    int index = l.selected;
    m_windows.Send(m_owner, WM_INITMENUPOPUP, popup.value, MAKELPARAM(static_cast<WORD>(index), IsSystem(l.menu) ? 1 : 0));
    Menu* sub = m_windows.Menus().Find(popup);
    if (!sub || level >= m_levels.size())
        return;
    const Level& parent = m_levels[level];
    RECT itemRect = gdi::OffsetBy(parent.layout.ItemRect(static_cast<size_t>(index)), parent.screen.left, parent.screen.top);
    // A pop-up opened from a pop-up stands to the right of its item, raised by the border so that
    // its first item lines up; one opened from the bar hangs below it.
    POINT at = parent.window ? POINT { itemRect.right, itemRect.top - MenuLayout::kBorder } : POINT { itemRect.left, parent.screen.bottom };
    MenuLayout layout = MenuLayout::Popup(*sub);
    HWND window = CreatePopupWindow(popup, RECT { at.x, at.y, at.x + layout.Width(), at.y + layout.Height() });
    if (!window)
        return;
    // This push may move the vector's storage, so earlier Level references must not be used after
    // it.
    m_levels.push_back(Level { popup, window, m_windows.ScreenRect(*m_windows.Find(window)), layout, -1 });
    if (selectFirst)
        Move(m_levels.size() - 1, 1);
}

// The highlight is a flag on the shared menu item, not on the level, so it must be cleared or the
// item would still look selected when the menu is next shown. The bounds test covers items deleted
// meanwhile.
void MenuTracker::Unhilite(const Level& level)
{
    if (Menu* menu = m_windows.Menus().Find(level.menu))
        if (level.selected >= 0 && static_cast<size_t>(level.selected) < menu->items.size())
            menu->items[static_cast<size_t>(level.selected)].flags &= ~MF_HILITE;
}

// Closes the levels deeper than this one, innermost first. Each is taken off the stack before its
// window is destroyed, so code run by the destruction no longer finds it there.
void MenuTracker::CloseAbove(size_t level)
{
    while (m_levels.size() > level + 1) {
        Level closing = m_levels.back();
        Unhilite(closing);
        m_levels.pop_back();
        if (closing.window)
            DestroyWindow(closing.window);
    }
}

// Selects the next selectable item in the step's direction, wrapping around. After one full round
// without a selectable item the selection stays as it was.
void MenuTracker::Move(size_t level, int step)
{
    Menu* menu = MenuOf(level);
    if (!menu || menu->items.empty())
        return;
    int count = static_cast<int>(menu->items.size());
    int index = m_levels[level].selected;
    for (int tries = 0; tries < count; ++tries) {
        // Without a selection, going down starts at the first item and going up at the last.
        // Adding the count keeps the remainder from turning negative: of 5 items, stepping up from
        // 0 gives (0 - 1 + 5) % 5 = 4.
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (menu->items[static_cast<size_t>(index)].Selectable()) {
            Select(level, index, false);
            return;
        }
    }
}

// Searches from the deepest level down, because a deeper pop-up may lie over the one that opened
// it. A spot with item -1 is inside a level but on none of its items.
std::optional<MenuTracker::Spot> MenuTracker::SpotAt(POINT p) const
{
    for (size_t level = m_levels.size(); level-- > 0;) {
        const Level& l = m_levels[level];
        if (Inside(l.screen, p))
            return Spot { level, l.layout.ItemAt(POINT { p.x - l.screen.left, p.y - l.screen.top }) };
    }
    return std::nullopt;
}

// Acts on an item as if it were picked: a pop-up opens with its first selectable item highlighted,
// and a command is stored for End to post. Separators, disabled items and bad indexes leave the
// menu open.
MenuTracker::Step MenuTracker::Choose(size_t level, int index)
{
    Menu* menu = MenuOf(level);
    if (!menu || index < 0 || static_cast<size_t>(index) >= menu->items.size())
        return Step::Continue;
    const MenuItem& item = menu->items[static_cast<size_t>(index)];
    if (item.IsSeparator() || !item.Enabled())
        return Step::Continue;
    if (item.flags & MF_POPUP) {
        Select(level, index, false);
        OpenSelected(level, true);
        return Step::Continue;
    }
    // Whether it is a system command is noted now, because End clears the levels before it posts.
    m_command = std::make_pair(item.id, IsSystem(m_levels[level].menu));
    return Step::End;
}

// A press dismisses or selects, a release chooses, and a move drags the selection along. A press
// on a level falls through to the code shared with moves, so it selects and opens too.
MenuTracker::Step MenuTracker::HandleMouse(const MSG& msg)
{
    std::optional<Spot> spot = SpotAt(msg.pt);
    if (IsButtonDown(msg.message)) {
        m_mouseDown = true;
        // A press outside the menu normally ends it without a command; here it also restores the
        // minimized owner.
        if (!spot && IsSecondClickOnIcon(msg))
            m_command = std::make_pair(static_cast<UINT>(SC_RESTORE), true);
        if (!spot)
            return Step::End; // a click elsewhere dismisses the menu
    } else if (IsButtonUp(msg.message)) {
        m_mouseDown = false;
        // Releasing over the bar while a pop-up is open leaves it open, so a plain click on a bar
        // item does not act a second time.
        if (spot && spot->item >= 0 && !(m_barMode && spot->level == 0 && m_levels.size() > 1))
            return Choose(spot->level, spot->item);
        return Step::Continue;
    }
    if (!spot || spot->item < 0)
        return Step::Continue;
    // Moving over the bar opens pop-ups only while a button is held or one is already open. This
    // is worked out before CloseAbove, which would bring the level count down to 1.
    bool followBar = m_barMode && spot->level == 0 && (m_mouseDown || m_levels.size() > 1);
    if (m_levels[spot->level].selected != spot->item) {
        CloseAbove(spot->level);
        Select(spot->level, spot->item, true);
        if (followBar || spot->level > 0 || !m_barMode)
            OpenSelected(spot->level, false);
    } else if (IsButtonDown(msg.message) && m_levels.size() == spot->level + 1) {
        OpenSelected(spot->level, false);
    }
    return Step::Continue;
}

// Keys act on the deepest level, so at least one level must be open.
MenuTracker::Step MenuTracker::HandleKey(const MSG& msg)
{
    size_t deepest = m_levels.size() - 1;
    bool onBar = m_barMode && deepest == 0;
    switch (msg.wParam) {
    case VK_ESCAPE:
        if (deepest == 0)
            return Step::End;
        // Escape steps back one level at a time, and ends the menu only from level 0.
        CloseAbove(deepest - 1);
        return Step::Continue;
    case VK_MENU:
    case VK_F10:
        return Step::End;
    case VK_UP:
    case VK_DOWN:
        // On a bare bar both vertical keys open the selected item's pop-up.
        if (onBar)
            OpenSelected(0, true);
        else
            Move(deepest, msg.wParam == VK_DOWN ? 1 : -1);
        return Step::Continue;
    case VK_RIGHT:
    case VK_LEFT: {
        // Inside a pop-up, Right first tries to open the selected item's own pop-up, and Left
        // closes a nested one. Left from a pop-up opened directly by the bar is at level 1, so it
        // falls through and moves along the bar.
        if (!onBar && m_levels[deepest].window) {
            Menu* menu = MenuOf(deepest);
            int selected = m_levels[deepest].selected;
            if (msg.wParam == VK_RIGHT && menu && selected >= 0 && menu->items[static_cast<size_t>(selected)].Popup()) {
                OpenSelected(deepest, true);
                return Step::Continue;
            }
            if (msg.wParam == VK_LEFT && deepest >= 2) {
                CloseAbove(deepest - 1);
                return Step::Continue;
            }
        }
        if (!m_barMode)
            return Step::Continue;
        bool wasOpen = m_levels.size() > 1;
        CloseAbove(0);
        Move(0, msg.wParam == VK_RIGHT ? 1 : -1);
        // The neighbouring bar item opens only if a pop-up was open before, so a closed bar stays
        // closed.
        if (wasOpen)
            OpenSelected(0, true);
        return Step::Continue;
    }
    case VK_RETURN:
        return Choose(deepest, m_levels[deepest].selected);
    default:
        return Step::Continue;
    }
}

// Picks the first selectable item of the deepest level whose mnemonic matches, ignoring the case
// of the typed character. When none matches, the owner is asked through WM_MENUCHAR.
MenuTracker::Step MenuTracker::HandleChar(char character)
{
    size_t deepest = m_levels.size() - 1;
    Menu* menu = MenuOf(deepest);
    if (!menu)
        return Step::End;
    char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    for (size_t i = 0; i < menu->items.size(); ++i) {
        if (menu->items[i].Mnemonic() != wanted || !menu->items[i].Selectable())
            continue;
        Select(deepest, static_cast<int>(i), false);
        return Choose(deepest, static_cast<int>(i));
    }
    UINT flags = (m_levels[deepest].window ? MF_POPUP : 0) | (IsSystem(menu->handle) ? MF_SYSMENU : 0);
    LRESULT answer = m_windows.Send(m_owner, WM_MENUCHAR, static_cast<BYTE>(character),
        MAKELPARAM(static_cast<WORD>(flags), menu->handle.value));
    switch (HIWORD(static_cast<uint64_t>(answer))) {
    case MNC_CLOSE:
        return Step::End;
    case MNC_EXECUTE:
        // The high word of the owner's answer is the action, the low word the position of the item
        // to execute.
        return Choose(deepest, LOWORD(static_cast<uint64_t>(answer)));
    default:
        MessageBeep(0);
        return Step::Continue;
    }
}

// Takes the capture for the owner so that mouse messages outside its window reach the loop too,
// and leaves through End however the loop stops.
void MenuTracker::Run()
{
    HWND previousCapture = m_windows.Focus().SetCapture(m_owner);
    m_windows.Menus().altAlone = false;
    bool ending = false;
    while (!ending && !m_levels.empty() && !m_cancelled) {
        MSG msg;
        // The peek leaves the message in the queue; it only finds out whether the owner should
        // hear WM_ENTERIDLE before the loop blocks.
        if (!PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE | PM_NOYIELD)) {
            HWND idle = m_levels.back().window ? m_levels.back().window : m_owner;
            m_windows.Send(m_owner, WM_ENTERIDLE, MSGF_MENU, static_cast<LPARAM>(idle.value));
            if (m_cancelled)
                break;
        }
        m_waiting = true;
        BOOL got = GetMessage(&msg, HWND(), 0, 0);
        m_waiting = false;
        // WM_QUIT is posted again so that the program's own message loop also sees it and ends.
        if (!got) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!m_windows.Find(m_owner))
            break;
        if (m_cancelled) {
            // What came after the cancel is no longer the menu's.
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            break;
        }
        // A message filter hook may take the message, and then the menu does not act on it.
        if (CallMsgFilter(&msg, MSGF_MENU))
            continue;
        Step step = Step::Continue;
        if (IsMouseMessage(msg.message)) {
            step = HandleMouse(msg);
        } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            // Translation makes the WM_CHAR or WM_SYSCHAR that HandleChar later matches against
            // mnemonics.
            TranslateMessage(&msg);
            step = HandleKey(msg);
        } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            step = HandleChar(static_cast<char>(msg.wParam));
        } else if (msg.message != WM_KEYUP && msg.message != WM_SYSKEYUP) {
            // Other messages, such as paints and timers, still reach their windows. Key releases
            // are dropped.
            DispatchMessage(&msg);
        }
        ending = step == Step::End;
    }
    // The capture is given back only if the owner still holds it; code run meanwhile may have
    // moved it.
    if (m_windows.Focus().Capture() == m_owner)
        m_windows.Focus().SetCapture(previousCapture);
    End();
}

// Does nothing when no level is open. Otherwise it removes the menu from the screen first and
// tells the owner afterwards.
void MenuTracker::End()
{
    if (m_levels.empty())
        return;
    CloseAbove(0);
    // The root is copied and the stack emptied before its window is destroyed, so nothing finds a
    // level whose window is going.
    Level root = m_levels.front();
    Unhilite(root);
    m_levels.clear();
    if (root.window)
        DestroyWindow(root.window);
    else
        NonClientPainter(m_windows).Paint(m_owner);
    if (!m_windows.Find(m_owner))
        return;
    // Flags of 0xFFFF with a null menu are the standard sign that the menu has closed.
    m_windows.Send(m_owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    m_windows.Send(m_owner, WM_EXITMENULOOP, m_barMode ? FALSE : TRUE, 0);
    // Posted, not sent, so the command is handled after the tracker has finished. A cancelled menu
    // posts none.
    if (m_command && !m_cancelled)
        PostMessage(m_owner, m_command->second ? WM_SYSCOMMAND : WM_COMMAND, static_cast<WPARAM>(m_command->first), 0);
}

void MenuTracker::TrackKeyboard(char character)
{
    if (character == ' ') {
        if (!StartSystemMenu())
            return;
        Move(0, 1);
        Run();
        return;
    }
    if (!StartBar())
        return;
    if (character == 0) {
        // Only highlights the first selectable bar item; its pop-up stays closed.
        Move(0, 1);
    } else if (HandleChar(character) == Step::End) {
        // The character may already have settled the matter, by picking a plain command on the bar
        // or through the owner's answer, so the loop is not entered.
        End();
        return;
    }
    Run();
}

bool MenuTracker::IsSecondClickOnIcon(const MSG& msg) const
{
    const Window* w = m_windows.Find(m_owner);
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFFB to 5 is 10 ms.
    return w && w->Minimized() && m_iconClickTime && gdi::RectContains(m_windows.ScreenRect(*w), msg.pt.x, msg.pt.y)
        && msg.time - *m_iconClickTime <= m_windows.Settings().DoubleClickMs();
}

void MenuTracker::TrackMouse(LRESULT hit, POINT screen)
{
    // Noted before the menu opens, since this click is the first half of a possible double click.
    if (const Window* w = m_windows.Find(m_owner); w && w->Minimized())
        m_iconClickTime = m_windows.GetDesktop().Clock().Now32();
    if (hit == HTSYSMENU) {
        if (!StartSystemMenu())
            return;
        // The button that opened the menu is still down, and its release will come to the loop.
        m_mouseDown = true;
        Run();
        return;
    }
    if (!StartBar())
        return;
    // The click that opened the bar was already consumed, so it is replayed as a press, which
    // selects the item under it and opens its pop-up.
    MSG press;
    press.message = WM_LBUTTONDOWN;
    press.pt = screen;
    if (HandleMouse(press) == Step::End) {
        End();
        return;
    }
    Run();
}

// Returns true once the menu was shown, whether or not a command was chosen.
bool MenuTracker::TrackPopup(HMENU menu, POINT screen, UINT flags)
{
    if (!StartPopup(menu, screen, flags))
        return false;
    // GetKeyState is negative while a key is down, so a button held since before the call counts
    // as pressed.
    m_mouseDown = GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
    Run();
    return true;
}

} // namespace platform
