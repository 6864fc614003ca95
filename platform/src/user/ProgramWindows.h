#pragma once
// The running programs' windows as the Task List and the switch keys see them: the top-level windows
// that show, belong to no window that shows and have a title, top of the z-order first, the Task List
// left out; and the moves that bring one of them forward or send one back. A box whose owner is hidden
// is all there is to see of its program, so it stands for the program.

#include "platform/Types.h"

#include <vector>

namespace platform {

class WindowManager;
struct Window;

class ProgramWindows {
public:
    explicit ProgramWindows(WindowManager& windows) : m_windows(windows) { }

    [[nodiscard]] std::vector<HWND> List() const;
    // The window a window's chain of owners leads to before an owner that is hidden or gone: the
    // program's window a box belongs to.
    [[nodiscard]] HWND ProgramOf(HWND hwnd) const;
    // The program's window and what it owns go to the top, an icon is restored when `restore`, and
    // the window is activated, or the topmost box it owns when one keeps it disabled.
    void SwitchTo(HWND program, bool restore);
    // The program's window and what it owns go to the bottom of the z-order.
    void SendToBack(HWND program);

private:
    // Whether no window that shows owns it.
    [[nodiscard]] bool StandsAlone(const Window& w) const;
    [[nodiscard]] HWND WindowToActivate(HWND program) const;

    WindowManager& m_windows;
};

} // namespace platform
