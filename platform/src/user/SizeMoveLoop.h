#pragma once
// The modal loops of the mouse in a window's frame: moving and sizing a window (following the
// mouse, or the arrow keys when started from the keyboard; Esc puts it back), and pressing the
// minimise or maximise box.

#include "platform/Messages.h"

#include <functional>

namespace platform {

class WindowManager;

class SizeMoveLoop {
public:
    explicit SizeMoveLoop(WindowManager& windows) : m_windows(windows) { }

    // SC_MOVE or SC_SIZE with the sizing edge (WMSZ_ numbering: hit-test code less 9) in the low
    // four bits; `start` is where the mouse went down, in screen coordinates.
    void MoveOrSize(HWND hwnd, WPARAM command, POINT start);
    // True when the button comes up over the box again.
    bool TrackBox(HWND hwnd, LRESULT hit);

private:
    enum class Step { Continue, Done, Cancel };
    // Runs with the capture until the handler says so; other messages are dispatched meanwhile.
    // False when the loop ended without the handler (the window went or WM_QUIT came).
    bool Run(HWND hwnd, int filterCode, const std::function<Step(const MSG&)>& handle);

    WindowManager& m_windows;
};

} // namespace platform
