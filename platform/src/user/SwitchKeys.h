#pragma once
// The keys that switch between programs, taken before any window hears them. Ctrl+Esc asks the active
// window for the Task List, as its system menu's "Switch To..." does; Alt+Tab brings the next program
// forward, and each Tab while Alt stays down the one after, round the programs; Alt+Esc sends the
// active program to the back and activates the one then on top. None of them switches while a window
// holds the mouse (an open menu, a drag) or while a system-modal box is active.

#include "platform/Types.h"

#include <cstddef>
#include <vector>

namespace platform {

class WindowManager;

class SwitchKeys {
public:
    explicit SwitchKeys(WindowManager& windows) : m_windows(windows) { }

    // A key press with the shift keys held at the time, as the messages taken so far left them.
    struct Press {
        int virtualKey = 0;
        bool alt = false;
        bool control = false;
        bool shift = false;
    };
    // Ctrl+Esc when it may switch: the press reaches the active window as WM_SYSCOMMAND SC_TASKLIST.
    [[nodiscard]] bool AsksForTaskList(const Press& press) const;
    // Alt+Tab or Alt+Esc when it may switch: switches, and the press is used up.
    bool Switch(const Press& press);
    // Alt let go: the next Alt+Tab starts a new round from the program on top.
    void AltReleased() { m_round.clear(); }

private:
    [[nodiscard]] bool MaySwitch() const;
    void BringNextForward();
    void SendActiveBack();

    WindowManager& m_windows;
    std::vector<HWND> m_round; // the programs as they stood at the first Tab of this Alt
    size_t m_step = 0;         // the one of them that Tab brought forward last
};

} // namespace platform
