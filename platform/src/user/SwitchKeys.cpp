/*
 * Turns key presses into changes of the active program. A press passes MaySwitch first; then Tab
 * walks m_round, while Escape reorders the programs and empties it. The round is a snapshot taken
 * at the first Tab and kept until Alt is let go, so the z-order can change under it without
 * disturbing the walk.
 */
#include "user/SwitchKeys.h"

#include "platform/Styles.h"
#include "user/ProgramWindows.h"
#include "user/WindowManager.h"

#include <algorithm>

namespace platform {

bool SwitchKeys::MaySwitch() const
{
    if (m_windows.Focus().Capture())
        return false;
    // With no active window found, switching is allowed; a window blocks it only when it has both
    // bits, topmost and system-modal.
    const Window* active = m_windows.Find(m_windows.Focus().Active());
    return !(active && (active->exStyle & WS_EX_TOPMOST) && (active->style & DS_SYSMODAL));
}

bool SwitchKeys::AsksForTaskList(const Press& press) const
{
    return press.virtualKey == VK_ESCAPE && press.control && !press.alt && !press.shift && MaySwitch();
}

bool SwitchKeys::Switch(const Press& press)
{
    const bool tab = press.virtualKey == VK_TAB;
    if ((!tab && press.virtualKey != VK_ESCAPE) || !press.alt || press.control || press.shift || !MaySwitch())
        return false;
    if (tab)
        BringNextForward();
    else
        SendActiveBack();
    // Alt was pressed for this, not to open the menu bar when it is let go.
    m_windows.Menus().altAlone = false;
    return true;
}

void SwitchKeys::BringNextForward()
{
    ProgramWindows programs(m_windows);
    const HWND current = programs.ProgramOf(m_windows.Focus().Active());
    if (m_round.empty()) {
        m_round = programs.List();
        auto at = std::find(m_round.begin(), m_round.end(), current);
        // Not a program's window: the round starts with the program on top.
        m_step = at == m_round.end() ? m_round.size() - 1 : static_cast<size_t>(at - m_round.begin());
    }
    // The round may be older than this press, so its handles are checked against a fresh list and
    // programs no longer listed are passed over.
    const std::vector<HWND> now = programs.List();
    // With three programs and the current one at 0, the first Tab lands on 1, then 2, then (2 + 1)
    // % 3 = 0. The count of tries ends the walk when no other program is left.
    for (size_t tries = 0; tries < m_round.size(); ++tries) {
        m_step = (m_step + 1) % m_round.size();
        const HWND next = m_round[m_step];
        if (next != current && std::find(now.begin(), now.end(), next) != now.end()) {
            programs.SwitchTo(next, true);
            return;
        }
    }
}

void SwitchKeys::SendActiveBack()
{
    m_round.clear();
    ProgramWindows programs(m_windows);
    const HWND current = programs.ProgramOf(m_windows.Focus().Active());
    std::vector<HWND> listed = programs.List();
    if (std::find(listed.begin(), listed.end(), current) != listed.end())
        programs.SendToBack(current);
    // Listed again because SendToBack may have changed the order; the first program other than the
    // old one is activated.
    for (HWND next : programs.List()) {
        if (next != current) {
            programs.SwitchTo(next, false);
            return;
        }
    }
}

} // namespace platform
