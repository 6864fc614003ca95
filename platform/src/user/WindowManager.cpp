/*
 * Keeps the windows in a map from handle value to owned object, with the tree stored as handles: a
 * window names its parent, and the parent lists its children from front to back. Creating,
 * destroying and sending run window procedures, which may destroy the very window being worked on,
 * so the code looks it up again by handle afterwards instead of trusting an earlier pointer. A
 * message to a window of the running task is delivered directly; one for another task is queued
 * there while the sender waits. Ending a task destroys its windows before its module's classes go.
 */
#include "user/WindowManager.h"

#include "stdcontrols/SystemClasses.h"
#include "gdi/GdiState.h"
#include "kernel/Desktop.h"
#include "kernel/HandleValues.h"
#include "kernel/ModuleResourceSource.h"
#include "kernel/files/AsciiCase.h"
#include "platform/Menus.h"
#include "platform/Windows.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// The desktop window is drawn by the window manager itself, so its procedure has nothing to do.
LRESULT DesktopProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// Makes the lookup key for a name. Only ASCII letters are folded, and a null string gives an empty
// key.
std::string Folded(LPCSTR s)
{
    std::string out = s ? s : "";
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

} // namespace

// The desktop window is put into the map by hand, since Create needs a running task and a
// registered class. It has to be there before ExposeScreen runs, because TopLevelWindows
// dereferences the desktop window without a check.
WindowManager::WindowManager(Desktop& desktop)
    : m_desktop(desktop)
    , m_timers(desktop)
    , m_activation(*this)
    , m_input(*this)
    , m_positions(*this)
    , m_painter(*this)
{
    m_desktopClass.className = "#32769";
    m_desktopClass.info.lpfnWndProc = DesktopProc;
    // This points into the className string held by the same object, so className must not be
    // changed or moved while the class is in use.
    m_desktopClass.info.lpszClassName = m_desktopClass.className.c_str();
    auto w = std::make_unique<Window>();
    m_desktopHandle = HWND(AllocateHandleValue());
    w->handle = m_desktopHandle;
    w->cls = &m_desktopClass;
    w->proc = DesktopProc;
    // IsShown walks up to and including the desktop, so without WS_VISIBLE here no window would
    // count as shown.
    w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    w->created = true;
    m_windows.emplace(m_desktopHandle.value, std::move(w));
    controls::RegisterSystemClasses(*this);
    m_painter.ExposeScreen(gdi::Region(ScreenBounds()));
}

// Gives the handle values back without sending WM_DESTROY or WM_NCDESTROY; the map then frees the
// window objects.
WindowManager::~WindowManager()
{
    for (auto& [value, w] : m_windows)
        ReleaseHandleValue(value);
}

// The atom comes from RegisterMessage, so class names and registered messages share one table and
// one range of numbers. A name keeps its number there even when the class itself is turned down.
// Integer names are refused.
ATOM WindowManager::RegisterClass(const WNDCLASS& wc)
{
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName))
        return 0;
    ATOM atom = static_cast<ATOM>(RegisterMessage(wc.lpszClassName));
    return m_classes.Register(wc, ModuleOfInstance(wc.hInstance), atom) ? atom : 0;
}

bool WindowManager::UnregisterClass(LPCSTR name, HINSTANCE instance)
{
    // Windows hold a plain pointer to their class. The callback tells the table whether some
    // window still points at the class in question.
    return m_classes.Unregister(name, ModuleOfInstance(instance), [&](const WindowClass& cls) {
        return std::any_of(m_windows.begin(), m_windows.end(), [&](const auto& entry) { return entry.second->cls == &cls; });
    });
}

WindowClass* WindowManager::FindClass(LPCSTR name, HINSTANCE instance) const
{
    return m_classes.Find(name, ModuleOfInstance(instance));
}

// Gives null for an unknown handle. The pointer stays good while other windows come and go, but
// not past FreeWindow for this one, so it must be fetched again after anything that can run a
// window procedure.
Window* WindowManager::Find(HWND hwnd) const
{
    auto it = m_windows.find(hwnd.value);
    return it == m_windows.end() ? nullptr : it->second.get();
}

bool WindowManager::IsDescendant(HWND ancestor, HWND hwnd) const
{
    for (Window* w = Find(hwnd); w; w = w->parent ? Find(w->parent) : nullptr)
        if (w->handle == ancestor)
            return true;
    return false;
}

// Follows parents and not owners, so an owned dialog is its own top-level window. The desktop and
// unknown handles give null.
HWND WindowManager::TopLevelOf(HWND hwnd) const
{
    Window* w = Find(hwnd);
    while (w && w->parent && w->parent != m_desktopHandle)
        w = Find(w->parent);
    return w && w->handle != m_desktopHandle ? w->handle : HWND();
}

bool WindowManager::IsShown(const Window& w) const
{
    for (const Window* a = &w; a; a = a->parent ? Find(a->parent) : nullptr)
        if (!a->Visible())
            return false;
    return true;
}

Window* WindowManager::WindowAtPoint(POINT screen, const std::vector<HWND>& skip, bool disabledToo) const
{
    // Stays null until a window is accepted, so a disabled top-level window gives null when
    // disabledToo is false.
    Window* found = nullptr;
    const Window* parent = &DesktopWindow();
    // One pass goes one level down. Children are listed front to back, so the first one containing
    // the point is the one seen there.
    for (;;) {
        Window* next = nullptr;
        for (HWND child : parent->children) {
            Window* c = Find(child);
            if (c && c->Visible() && std::find(skip.begin(), skip.end(), child) == skip.end()
                && gdi::RectContains(ScreenRect(*c), screen.x, screen.y)) {
                next = c;
                break;
            }
        }
        if (!next || (next->Disabled() && !disabledToo))
            return found;
        found = next;
        // Children lie inside the client area, so a point on the frame belongs to this window. A
        // minimised window shows no children, and a disabled one ends the search.
        if (next->Disabled() || next->Minimized() || !gdi::RectContains(ScreenClient(*next), screen.x, screen.y))
            return found;
        parent = next;
    }
}

// Works in four steps: take the window out, settle its top-most state, find the range of places
// that state allows, then choose a place within it. With top-most T and ordinary A and B listed as
// T, A, B, placing B at HWND_TOP leaves T, A after the removal; the ordinary range starts at A, so
// the result is T, B, A.
gdi::Region WindowManager::PlaceInZOrder(Window& w, HWND insertAfter)
{
    Window* parent = ParentOf(w);
    if (!parent)
        return {};
    std::vector<HWND>& list = parent->children;
    // Restacked needs the old order, so it is copied before anything moves.
    const std::vector<HWND> before = list;
    // The removal comes before iterators into the list are taken, because it would invalidate
    // them.
    std::erase(list, w.handle);
    bool topLevel = parent->handle == m_desktopHandle;
    if (topLevel && insertAfter == HWND_TOPMOST)
        w.exStyle |= WS_EX_TOPMOST;
    else if (topLevel && insertAfter == HWND_NOTOPMOST)
        w.exStyle &= ~WS_EX_TOPMOST;
    auto isTopMost = [&](HWND h) {
        Window* s = Find(h);
        return s && (s->exStyle & WS_EX_TOPMOST);
    };
    // What a top-most window opens is top-most too, or it would open beneath it.
    if (topLevel && isTopMost(w.owner))
        w.exStyle |= WS_EX_TOPMOST;
    // Top-most windows come first among top-level windows: the range a window may take.
    auto first = list.begin();
    auto last = list.end();
    if (topLevel) {
        auto split = std::find_if_not(list.begin(), list.end(), isTopMost);
        if (w.exStyle & WS_EX_TOPMOST)
            last = split;
        else
            first = split;
    }
    auto at = first;
    if (insertAfter == HWND_BOTTOM) {
        at = last;
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        auto sibling = std::find(first, last, insertAfter);
        // A sibling outside the allowed range, such as a top-most one named for an ordinary
        // window, puts the window at the front of its range.
        at = sibling == last ? first : sibling + 1;
    }
    // An owned window never goes below its owner.
    if (Window* owner = topLevel ? Find(w.owner) : nullptr; owner && isTopMost(owner->handle) == isTopMost(w.handle)) {
        // This applies when owner and window have the same top-most state; otherwise they are in
        // different ranges and their order is already settled. With A, O, B and a window owned by
        // O going to HWND_BOTTOM, the place moves from the end to just before O, giving A, window,
        // O, B.
        auto ownerAt = std::find(first, last, owner->handle);
        if (ownerAt != last && ownerAt < at)
            at = ownerAt;
    }
    list.insert(at, w.handle);
    if (topLevel)
        RaiseOwned(w);
    return Restacked(before, list);
}

// Looks at pairs of shown windows, the first now in front of the second. If the second had the
// smaller old index it used to be in front, so their overlap has changed. Going from A, B to B, A
// gives B with index 1 and A with index 0, and the area where they meet is added. A window absent
// from the old list adds nothing.
gdi::Region WindowManager::Restacked(const std::vector<HWND>& before, const std::vector<HWND>& after) const
{
    gdi::Region area;
    if (before == after)
        return area;
    // The shown windows in their new order, each with its old place.
    std::vector<std::pair<RECT, size_t>> shown;
    for (HWND h : after) {
        const Window* w = Find(h);
        auto was = std::find(before.begin(), before.end(), h);
        if (w && IsShown(*w) && was != before.end())
            shown.emplace_back(ScreenRect(*w), static_cast<size_t>(was - before.begin()));
    }
    for (size_t upper = 0; upper < shown.size(); ++upper)
        for (size_t lower = upper + 1; lower < shown.size(); ++lower)
            if (shown[lower].second < shown[upper].second)
                area.Union(gdi::Region(gdi::Intersection(shown[upper].first, shown[lower].first)));
    return area;
}

// The owner must have a parent, which PlaceInZOrder has checked before calling. Owned windows are
// gathered in list order, so they keep their order among themselves.
void WindowManager::RaiseOwned(const Window& owner)
{
    std::vector<HWND>& list = ParentOf(owner)->children;
    std::vector<HWND> owned;
    for (HWND h : list) {
        Window* o = Find(h);
        if (!o || o->owner != owner.handle || o == &owner)
            continue;
        // Gaining the top-most state is passed on, but losing it is not: an owned window that is
        // top-most keeps that state and is then left where it is.
        if (owner.exStyle & WS_EX_TOPMOST)
            o->exStyle |= WS_EX_TOPMOST;
        // One made top-most by itself stays among the top-most windows.
        if ((o->exStyle & WS_EX_TOPMOST) == (owner.exStyle & WS_EX_TOPMOST))
            owned.push_back(h);
    }
    if (owned.empty())
        return;
    auto ownerAt = std::find(list.begin(), list.end(), owner.handle);
    auto firstOwned = ownerAt - static_cast<ptrdiff_t>(owned.size());
    // With X and Y owned by O, the list X, Y, O is already right and is left untouched.
    bool inPlace = ownerAt - list.begin() >= static_cast<ptrdiff_t>(owned.size())
        && std::equal(owned.begin(), owned.end(), firstOwned);
    if (!inPlace) {
        for (HWND h : owned)
            std::erase(list, h);
        // The owner is searched for again because the removals have invalidated the earlier
        // iterator.
        list.insert(std::find(list.begin(), list.end(), owner.handle), owned.begin(), owned.end());
    }
    // The owned windows have their places now, so what they own can be put in front of them in
    // turn.
    for (HWND h : owned)
        if (Window* o = Find(h))
            RaiseOwned(*o);
}

RECT WindowManager::ScreenBounds() const
{
    return RECT { 0, 0, m_settings.Metric(SM_CXSCREEN), m_settings.Metric(SM_CYSCREEN) };
}

// A client rectangle is relative to the parent's client area, so the offsets add up on the way to
// the top. A child whose client starts at 10, 20 inside a top-level client starting at 100, 50 has
// its origin at 110, 70.
POINT WindowManager::ClientOrigin(const Window& w) const
{
    POINT origin { w.client.left, w.client.top };
    for (const Window* p = ParentOf(w); p && p->handle != m_desktopHandle; p = ParentOf(*p)) {
        origin.x += p->client.left;
        origin.y += p->client.top;
    }
    return origin;
}

RECT WindowManager::ParentToScreen(const Window& w, const RECT& r) const
{
    if (w.handle == m_desktopHandle)
        return ScreenBounds();
    const Window* parent = ParentOf(w);
    POINT origin = parent ? ClientOrigin(*parent) : POINT {};
    return gdi::OffsetBy(r, origin.x, origin.y);
}

RECT WindowManager::ScreenRect(const Window& w) const { return ParentToScreen(w, w.rect); }

RECT WindowManager::ScreenClient(const Window& w) const { return ParentToScreen(w, w.client); }

// Registers the window in the tree first, then sends the creation messages in a fixed order:
// WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, size and move, then the parent's notice. Showing comes
// last. A null handle is returned if the window is refused or destroyed at some point on the way.
HWND WindowManager::Create(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    Task* task = CurrentTask();
    WindowClass* cls = FindClass(className, instance);
    if (!task || !cls)
        return HWND();
    bool child = (style & WS_CHILD) != 0;
    // A child needs a living parent. Other windows may pass null, which means no owner, but a
    // handle that is given must exist.
    if ((child && !Find(parent)) || (parent && !Find(parent)))
        return HWND();
    WORD value = AllocateHandleValue();
    if (!value)
        return HWND();

    auto created = std::make_unique<Window>();
    Window& w = *created;
    w.handle = HWND(value);
    w.cls = cls;
    w.proc = cls->info.lpfnWndProc;
    w.task = task;
    // Minimised, maximised and visible come after creation, through ShowWindow.
    w.style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w.exStyle = exStyle;
    w.instance = instance;
    w.extra = ExtraBytes(cls->info.cbWndExtra);
    if (child) {
        w.parent = parent;
        // For a child the menu argument carries its control id.
        w.id = menu.value;
    } else {
        w.parent = m_desktopHandle;
        // The owner is the top-level window that contains the given one, so a child control passed
        // here does not become an owner itself.
        w.owner = parent ? TopLevelOf(parent) : HWND();
        // Without a menu of its own the window gets its class's.
        w.menu = menu || !cls->info.lpszMenuName ? menu : LoadMenu(cls->info.hInstance, cls->info.lpszMenuName);
    }
    HWND hwnd = w.handle;
    // Send finds its target through the map, so the window has to be in it before the first
    // message.
    m_windows.emplace(value, std::move(created));
    if (child)
        ParentOf(w)->children.push_back(hwnd); // a new child goes to the bottom: creation order is tab order
    else
        PlaceInZOrder(w, HWND_TOP);

    RECT rect = m_positions.CreationRect(w, x, y, width, height);
    w.rect = rect;
    // Until WM_NCCALCSIZE is answered, the client area stands for the whole window.
    w.client = rect;
    w.normalRect = rect;
    // Size limits apply to windows with a sizing frame and to those that are neither popup nor
    // child.
    if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
        MINMAXINFO info = m_positions.MinMaxInfo(hwnd);
        Window* again = Find(hwnd);
        if (!again)
            return HWND();
        // std::clamp requires the lower limit not to exceed the upper. With a minimum of 112 and a
        // maximum of 100 the upper limit becomes 112, so the minimum wins.
        int cx = std::clamp<int>(rect.right - rect.left, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
        int cy = std::clamp<int>(rect.bottom - rect.top, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
        rect.right = rect.left + cx;
        rect.bottom = rect.top + cy;
        again->rect = again->client = again->normalRect = rect;
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    // The procedure sees the style as the caller gave it, including the visible, minimise and
    // maximise bits held back from the window.
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // A zero answer cancels the creation. The created flag is still false, so FreeWindow sends no
    // WM_NCDESTROY.
    if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        FreeWindow(hwnd);
        return HWND();
    }
    Window* made = Find(hwnd);
    if (!made)
        return HWND();
    made->created = true;
    // The message takes the window rectangle and leaves the client rectangle in its place, both in
    // the parent's coordinates.
    RECT client = made->rect;
    Send(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    if ((made = Find(hwnd)) == nullptr)
        return HWND();
    made->client = client;
    // By now the window has been through WM_NCCREATE, so a refusal takes the full Destroy route
    // with its messages.
    if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        Destroy(hwnd);
        return HWND();
    }
    if ((made = Find(hwnd)) == nullptr || made->destroying)
        return HWND();

    m_positions.SendSizeAndMove(hwnd, SIZE_RESTORED);
    if (child && !(exStyle & WS_EX_NOPARENTNOTIFY))
        Send(parent, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(hwnd.value, menu.value));
    if (!Find(hwnd))
        return HWND();
    // If both bits are set, minimising wins.
    if (style & (WS_MINIMIZE | WS_MAXIMIZE))
        m_positions.SetMinMax(hwnd, (style & WS_MINIMIZE) ? SW_MINIMIZE : SW_MAXIMIZE);
    if ((style & WS_VISIBLE) && Find(hwnd))
        m_positions.Show(hwnd, SW_SHOW);
    return Find(hwnd) ? hwnd : HWND();
}

// Hides the window, lets go of activation, tells the parent, destroys owned windows, then sends
// the destroy messages and frees the tree. Returns false for the desktop, an unknown handle, or a
// window already on its way out.
bool WindowManager::Destroy(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w || w->destroying || hwnd == m_desktopHandle)
        return false;
    if (w->Visible())
        m_positions.SetPos(hwnd, HWND(), 0, 0, 0, 0,
            SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_activation.WindowGoing(hwnd);
    if ((w = Find(hwnd)) == nullptr || w->destroying)
        return false;
    if (w->IsChild() && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        Send(w->parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELPARAM(hwnd.value, w->id));
    // The handles are collected first, because destroying a window erases map entries and would
    // upset the loop over the map.
    std::vector<HWND> owned;
    for (const auto& [value, other] : m_windows)
        if (other->owner == hwnd)
            owned.push_back(other->handle);
    for (HWND o : owned)
        Destroy(o);
    if ((w = Find(hwnd)) == nullptr || w->destroying)
        return false;
    // WM_DESTROY reaches the window before its children; WM_NCDESTROY reaches the children first.
    SendDestroyMessages(hwnd);
    FreeWindow(hwnd);
    return true;
}

void WindowManager::SendDestroyMessages(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w || w->destroying)
        return;
    // Set before sending, so a procedure that calls Destroy on the same window from WM_DESTROY
    // gets false instead of starting over.
    w->destroying = true;
    Send(hwnd, WM_DESTROY, 0, 0);
    if ((w = Find(hwnd)) == nullptr)
        return;
    for (HWND child : std::vector<HWND>(w->children))
        SendDestroyMessages(child);
}

// Frees from the bottom of the tree up. Create calls it directly for a refused window; Destroy
// calls it after the WM_DESTROY messages.
void WindowManager::FreeWindow(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return;
    w->destroying = true;
    // Freeing a child removes it from this list, so the loop runs over a copy.
    for (HWND child : std::vector<HWND>(w->children))
        FreeWindow(child);
    m_timers.KillWindowTimers(hwnd);
    m_activation.WindowGoing(hwnd);
    if (w->created)
        Send(hwnd, WM_NCDESTROY, 0, 0);
    if ((w = Find(hwnd)) == nullptr)
        return;
    m_menus.ForgetWindow(hwnd, w->IsChild() ? HMENU() : w->menu);
    Unlink(*w);
    // Windows still naming this one as owner are cut loose; otherwise they would seem to be owned
    // by whichever window gets the handle value next.
    for (auto& [value, other] : m_windows)
        if (other->owner == hwnd)
            other->owner = HWND();
    m_windows.erase(hwnd.value);
    // The value is released after the map entry is gone, so it cannot be given out again while the
    // old window is still listed.
    ReleaseHandleValue(hwnd.value);
}

void WindowManager::Unlink(Window& w)
{
    if (Window* parent = ParentOf(w))
        std::erase(parent->children, w.handle);
}

LRESULT WindowManager::Deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool sameTask)
{
    Window* w = Find(hwnd);
    if (!w || !w->proc)
        return 0;
    if (m_hooks.Any(WH_CALLWNDPROC)) {
        // The hooks get a pointer to this structure and may change it. The values are read back
        // afterwards, so a hook that changes hwnd makes the other window's procedure run.
        CWPSTRUCT cwp { lParam, wParam, msg, hwnd };
        m_hooks.Call(WH_CALLWNDPROC, HC_ACTION, sameTask ? 1 : 0, reinterpret_cast<LPARAM>(&cwp));
        if ((w = Find(cwp.hwnd)) == nullptr || !w->proc)
            return 0;
        hwnd = cwp.hwnd;
        msg = cwp.message;
        wParam = cwp.wParam;
        lParam = cwp.lParam;
    }
    return w->proc(hwnd, msg, wParam, lParam);
}

LRESULT WindowManager::CallWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return Deliver(hwnd, msg, wParam, lParam, false);
}

LRESULT WindowManager::Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    return w && w->proc ? w->proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT WindowManager::Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        // TopLevelWindows returns a copy, so windows may open or close during the broadcast. One
        // that has gone by its turn is skipped by the lookup.
        for (HWND top : TopLevelWindows())
            Send(top, msg, wParam, lParam);
        return 0;
    }
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    Task* self = CurrentTask();
    Task* receiver = w->task;
    if (!self || !receiver || receiver == self)
        return Deliver(hwnd, msg, wParam, lParam, true);
    // An ended task would not answer, and the wait below would not finish.
    if (receiver->ended)
        return 0;
    // The receiver's queue holds a pointer to this local record, so the function must not return
    // before the reply is in.
    SendRecord record;
    record.hwnd = hwnd;
    record.message = msg;
    record.wParam = wParam;
    record.lParam = lParam;
    record.sender = self;
    receiver->incomingSends.push_back(&record);
    m_desktop.Sched().HandTo(self->GetRunner(), receiver->GetRunner(), true);
    m_desktop.WaitUntil(*self, [&] { return record.replied; });
    return record.result;
}

bool WindowManager::Post(Task& task, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // With a limit of 8, the eighth message is accepted and the ninth refused.
    if (task.ended || task.posted.size() >= task.queueLimit)
        return false;
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = m_desktop.Clock().Now32();
    m.pt = m_input.CursorPos();
    task.posted.push_back(m);
    m_desktop.Wake(task);
    return true;
}

// Numbers are given in order of arrival: the first name gets 0xC000, the second 0xC001. Entries
// are not removed, so a number is not reused, and names differing only in ASCII case share one. An
// empty or null name gives 0.
UINT WindowManager::RegisterMessage(LPCSTR name)
{
    if (!name || !*name)
        return 0;
    std::string key = Folded(name);
    auto it = m_atoms.find(key);
    if (it != m_atoms.end())
        return it->second;
    UINT id = static_cast<UINT>(0xC000 + m_atoms.size());
    m_atoms.emplace(key, id);
    return id;
}

void WindowManager::ForgetTask(Task& task)
{
    // Only the roots of the task's window trees are collected; their children go with them. A
    // window whose parent belongs to another task counts as a root.
    std::vector<HWND> owned;
    for (const auto& [value, w] : m_windows) {
        Window* parent = ParentOf(*w);
        if (w->task == &task && !(parent && parent->task == &task))
            owned.push_back(w->handle);
    }
    // The windows go before the classes further down, since they point at them. Destroy returns
    // false for one that has already gone with its owner.
    for (HWND hwnd : owned)
        Destroy(hwnd);
    m_timers.KillTaskTimers(task);
    m_hooks.RemoveTaskHooks(task);
    m_activation.TaskEnded(task);
    // A program's classes go with its last running copy; a killed copy's data is left, not running.
    if (task.instance && task.instance->module) {
        const auto& instances = task.instance->module->instances;
        // The ending copy may still hold its handle and be counted here, so a count of one also
        // means no other copy is running.
        if (std::count_if(instances.begin(), instances.end(), [](const auto& i) { return bool(i->handle); }) <= 1)
            ForgetModule(task.instance->module->handle);
    }
}

void WindowManager::ForgetModule(HMODULE module)
{
    m_classes.ForgetModule(module);
    m_cursors.ForgetModule(module);
    m_accelerators.ForgetModule(module);
    gdi::GdiState::Instance().ForgetModuleIcons(module);
}

} // namespace platform
