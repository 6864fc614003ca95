#pragma once
// Window geometry and state changes: SetWindowPos with its messages and repainting, showing,
// minimising, maximising and restoring, enabling, placements and deferred moves.

#include "gdi/Region.h"
#include "platform/Windows.h"

#include <map>
#include <vector>

namespace platform {

class WindowManager;
struct Window;

// WM_WINDOWPOSCHANGED flags of our own, beside the SWP_ ones: the client area kept its size or its
// place, so the default handling sends no WM_SIZE or WM_MOVE for it.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;

class Positioner {
public:
    explicit Positioner(WindowManager& windows) : m_windows(windows) { }
    ~Positioner();
    Positioner(const Positioner&) = delete;
    Positioner& operator=(const Positioner&) = delete;

    // Where a new window goes: CW_USEDEFAULT cascades overlapped windows and sizes them to three
    // quarters of the screen; it means 0 for the others.
    [[nodiscard]] RECT CreationRect(const Window& w, int x, int y, int width, int height);
    // The defaults for the window, then whatever its WM_GETMINMAXINFO makes of them.
    MINMAXINFO MinMaxInfo(HWND hwnd);
    void SendSizeAndMove(HWND hwnd, WPARAM sizeKind);
    [[nodiscard]] static WPARAM SizeKind(const Window& w);

    bool SetPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
    // Returns whether the window was visible.
    bool Show(HWND hwnd, int showCommand);
    // Minimises (SW_MINIMIZE...), maximises (SW_MAXIMIZE...) or restores the window without
    // showing or hiding it.
    void SetMinMax(HWND hwnd, int showCommand);
    // Returns whether the window was disabled.
    bool Enable(HWND hwnd, bool enable);

    bool GetPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
    bool SetPlacement(HWND hwnd, const WINDOWPLACEMENT& placement);

    [[nodiscard]] HDWP BeginDefer(int count);
    HDWP Defer(HDWP info, const WINDOWPOS& pos);
    bool EndDefer(HDWP info);

private:
    enum class Target { Minimized, Maximized, Normal };
    // Changes the style bits and gives the rectangle for the target state.
    [[nodiscard]] RECT StateRect(Window& w, Target target);
    // Moves the window into its new state and place; the title it had as an icon goes from the desktop.
    void ChangeState(HWND hwnd, Target target, HWND insertAfter, UINT flags);
    [[nodiscard]] RECT IconRect(const Window& w) const;
    [[nodiscard]] static Target TargetOf(int showCommand);

    WindowManager& m_windows;
    int m_cascade = 0;
    std::map<WORD, std::vector<WINDOWPOS>> m_deferred;
};

} // namespace platform
