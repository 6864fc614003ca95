/*
 * Moves a desktop's focus, capture and active window, and sends the messages that go with the
 * first and last. SetFocus and SetActive call each other: focusing inside another top-level window
 * activates that one first, and activating a window focuses it unless its handlers have already
 * done so. Each message sent may destroy windows or change this state again, so handles are looked
 * up and members compared anew after sending.
 */
#include "user/Activation.h"

#include "kernel/Desktop.h"
#include "menus/MenuTracker.h"
#include "platform/Windows.h"
#include "user/WindowManager.h"

namespace platform {

HWND Activation::SetFocus(HWND hwnd)
{
    HWND old = m_focus;
    if (hwnd) {
        Window* w = m_windows.Find(hwnd);
        if (!w || hwnd == m_windows.DesktopHandle())
            return HWND();
        // The walk starts at the window itself, so its own minimised or disabled state refuses the
        // focus too.
        for (Window* a = w; a && a->handle != m_windows.DesktopHandle(); a = m_windows.ParentOf(*a))
            if (a->Minimized() || a->Disabled())
                return HWND();
        if (hwnd == old)
            return old;
        HWND top = m_windows.TopLevelOf(hwnd);
        if (top != m_active) {
            SetActive(top);
            // The activation's handlers may have destroyed the window or activated another; the
            // focus is then left as they made it.
            if (!m_windows.Find(hwnd) || m_active != top)
                return HWND();
        }
    }
    // Read again because SetActive may have moved the focus, even to this very window. The caller
    // still gets the focus from before the call.
    HWND previous = m_focus;
    if (previous == hwnd)
        return old;
    // Set before WM_KILLFOCUS goes out, so a handler that asks for the focus sees the new one. If
    // it moves the focus elsewhere, the test below drops the outdated WM_SETFOCUS.
    m_focus = hwnd;
    if (previous && m_windows.Find(previous))
        m_windows.Send(previous, WM_KILLFOCUS, hwnd.value, 0);
    if (hwnd && m_focus == hwnd && m_windows.Find(hwnd))
        m_windows.Send(hwnd, WM_SETFOCUS, previous.value, 0);
    return old;
}

void Activation::SendToTaskWindows(HTASK task, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!task)
        return;
    for (HWND top : m_windows.TopLevelWindows()) {
        // Looked up just before each send, as an earlier window's handler may have destroyed this
        // one.
        Window* w = m_windows.Find(top);
        if (w && w->task && w->task->Handle() == task)
            m_windows.Send(top, msg, wParam, lParam);
    }
}

HWND Activation::SetActive(HWND hwnd, WPARAM how)
{
    HWND old = m_active;
    Window* w = hwnd ? m_windows.Find(hwnd) : nullptr;
    if (hwnd && (!w || !m_windows.IsTopLevel(*w)))
        return HWND();
    if (hwnd == old)
        return old;
    bool minimized = w && w->Minimized();
    // A menu the window leaving has open ends, with the capture it holds, whatever moved the
    // activation: what the user does next goes to the window coming up.
    if (old && m_windows.Find(old))
        m_windows.Send(old, WM_CANCELMODE, 0, 0);
    if (old && m_windows.Find(old)) {
        m_windows.Send(old, WM_NCACTIVATE, FALSE, 0);
        m_windows.Send(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd.value, minimized ? 1 : 0));
    }
    // Changes only after the old window has been told, so its handlers still see it as active.
    m_active = hwnd;
    if (hwnd)
        m_windows.Positions().SetPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The earlier pointer may dangle after the messages above.
    w = hwnd ? m_windows.Find(hwnd) : nullptr;
    HTASK oldTask = m_activeTask;
    HTASK newTask = w && w->task ? w->task->Handle() : HTASK();
    if (oldTask != newTask) {
        m_activeTask = newTask;
        SendToTaskWindows(oldTask, WM_ACTIVATEAPP, FALSE, newTask.value);
        SendToTaskWindows(newTask, WM_ACTIVATEAPP, TRUE, oldTask.value);
    }
    // Reached with no window to activate, or when a handler has destroyed this one or activated
    // another. The focus is cleared only if nothing is active.
    if (!hwnd || m_active != hwnd || !m_windows.Find(hwnd)) {
        if (!m_active && m_focus)
            SetFocus(HWND());
        return old;
    }
    m_windows.Send(hwnd, WM_NCACTIVATE, TRUE, 0);
    m_windows.Send(hwnd, WM_ACTIVATE, how, MAKELPARAM(old.value, minimized ? 1 : 0));
    // The window's WM_ACTIVATE may have put the focus somewhere inside it already.
    if (m_active == hwnd && m_windows.Find(hwnd) && !(m_focus && m_windows.IsDescendant(hwnd, m_focus)))
        SetFocus(minimized ? HWND() : hwnd);
    return old;
}

HWND Activation::SetCapture(HWND hwnd)
{
    HWND old = m_capture;
    // An unknown handle clears the capture.
    m_capture = m_windows.Find(hwnd) ? hwnd : HWND();
    return old;
}

HWND Activation::NextToActivate(HWND leaving) const
{
    // A menu's pop-up shows for its owner and never takes the activation, nor the keys with it.
    const WindowClass* menuPopup = m_windows.FindClass(MenuTracker::kPopupClass, HINSTANCE());
    auto candidate = [&](HWND h) {
        Window* w = m_windows.Find(h);
        return w && h != leaving && !w->destroying && w->Visible() && !w->Disabled()
            && !m_windows.IsDescendant(leaving, h) && !(menuPopup && w->cls == menuPopup);
    };
    Window* w = m_windows.Find(leaving);
    // The owner comes first, so closing an owned window returns to the one it belongs to.
    if (w && w->owner && candidate(w->owner))
        return w->owner;
    for (HWND top : m_windows.TopLevelWindows())
        if (candidate(top))
            return top;
    return HWND();
}

void Activation::WindowGoing(HWND hwnd)
{
    if (m_capture && m_windows.IsDescendant(hwnd, m_capture))
        m_capture = HWND();
    if (m_focus && m_windows.IsDescendant(hwnd, m_focus)) {
        Window* w = m_windows.Find(hwnd);
        bool child = w && !m_windows.IsTopLevel(*w);
        // A child leaves the focus to its parent; a top-level window leaves it to nobody until the
        // activation below finds a successor.
        SetFocus(child ? w->parent : HWND());
        if (m_focus && m_windows.IsDescendant(hwnd, m_focus))
            m_focus = HWND(); // the parent would not take it
    }
    if (m_active && m_windows.IsDescendant(hwnd, m_active))
        SetActive(NextToActivate(m_active));
}

void Activation::TaskEnded(const Task& task)
{
    // SetActive then sees no old task and sends no WM_ACTIVATEAPP on behalf of one that has ended.
    if (m_activeTask == task.Handle())
        m_activeTask = HTASK();
}

} // namespace platform
