#pragma once
// The desktop's keyboard focus, mouse capture and active top-level window, and the messages that
// tell windows and tasks when they change.

#include "platform/Messages.h"

namespace platform {

class Task;
class WindowManager;

class Activation {
public:
    explicit Activation(WindowManager& windows) : m_windows(windows) { }

    [[nodiscard]] HWND Focus() const { return m_focus; }
    [[nodiscard]] HWND Active() const { return m_active; }
    [[nodiscard]] HWND Capture() const { return m_capture; }

    // Returns the old focus; 0 when the window cannot take the focus (it or an ancestor is
    // minimised or disabled).
    HWND SetFocus(HWND hwnd);
    // Activates a top-level window (0: none); returns the old active window.
    HWND SetActive(HWND hwnd, WPARAM how = WA_ACTIVE);
    HWND SetCapture(HWND hwnd);
    void ReleaseCapture() { m_capture = HWND(); }

    // A window is hidden, disabled or about to go: the focus, the capture and the activation leave
    // it and its descendants.
    void WindowGoing(HWND hwnd);
    void TaskEnded(const Task& task);

private:
    // The next top-level window to activate when `leaving` stops being active.
    [[nodiscard]] HWND NextToActivate(HWND leaving) const;
    void SendToTaskWindows(HTASK task, UINT msg, WPARAM wParam, LPARAM lParam);

    WindowManager& m_windows;
    HWND m_focus;
    HWND m_active;
    HWND m_capture;
    HTASK m_activeTask;
};

} // namespace platform
