/*
 * Chooses which top-level windows stand for a program and changes their place in the z-order.
 * Listing and climbing from a box to its program share one test, that no visible owner exists, so
 * both agree on what a program's window is. Switching restores and raises the window first, then
 * activates it or the box that keeps it disabled.
 */
#include "user/ProgramWindows.h"

#include "user/TaskList.h"
#include "user/WindowManager.h"

namespace platform {

std::vector<HWND> ProgramWindows::List() const
{
    std::vector<HWND> programs;
    for (HWND top : m_windows.TopLevelWindows()) {
        const Window* w = m_windows.Find(top);
        if (w && w->Visible() && StandsAlone(*w) && !w->text.empty() && !TaskList::Is(top))
            programs.push_back(top);
    }
    return programs;
}

bool ProgramWindows::StandsAlone(const Window& w) const
{
    const Window* owner = m_windows.Find(w.owner);
    return !owner || !owner->Visible();
}

HWND ProgramWindows::ProgramOf(HWND hwnd) const
{
    Window* w = m_windows.Find(m_windows.TopLevelOf(hwnd));
    // Stops at the first window whose owner is hidden or gone: a box owned by a visible main
    // window yields that main window. An unknown handle yields null.
    while (w && !StandsAlone(*w))
        w = m_windows.Find(w->owner);
    return w ? w->handle : HWND();
}

HWND ProgramWindows::WindowToActivate(HWND program) const
{
    const Window* w = m_windows.Find(program);
    if (!w || !w->Disabled())
        return program;
    for (HWND top : m_windows.TopLevelWindows()) {
        const Window* box = m_windows.Find(top);
        if (box && top != program && box->Visible() && !box->Disabled() && ProgramOf(top) == program)
            return top;
    }
    return program;
}

void ProgramWindows::SwitchTo(HWND program, bool restore)
{
    Window* w = m_windows.Find(program);
    if (!w)
        return;
    if (restore && w->Minimized())
        m_windows.Positions().Show(program, SW_RESTORE);
    m_windows.Positions().SetPos(program, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Restoring and raising send messages in which the program may destroy its window, so the
    // handle is looked up again before activation.
    if (m_windows.Find(program))
        m_windows.Focus().SetActive(WindowToActivate(program));
}

void ProgramWindows::SendToBack(HWND program)
{
    // An owned window never goes below its owner, so a box that stands for its hidden owner goes
    // down with the owner.
    const Window* w = m_windows.Find(program);
    // Unlike ProgramOf, this climbs past hidden owners too.
    while (w && m_windows.Find(w->owner))
        w = m_windows.Find(w->owner);
    if (w)
        m_windows.Positions().SetPos(w->handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace platform
