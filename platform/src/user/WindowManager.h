#pragma once
// The desktop's window system: classes, the window tree, how a message reaches a window procedure
// (directly or through another task), and the parts that keep focus, input, geometry, painting,
// timers and hooks.

#include "menus/AcceleratorTable.h"
#include "menus/MenuTable.h"
#include "shell/HelpLog.h"
#include "user/Activation.h"
#include "user/ClassTable.h"
#include "user/CursorTable.h"
#include "user/HookTable.h"
#include "user/InputRouter.h"
#include "user/Positioner.h"
#include "user/SystemSettings.h"
#include "user/TimerTable.h"
#include "user/Window.h"
#include "user/WindowPainter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Desktop;
class Task;

class WindowManager {
public:
    explicit WindowManager(Desktop& desktop);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    Desktop& GetDesktop() { return m_desktop; }
    ClassTable& Classes() { return m_classes; }
    TimerTable& Timers() { return m_timers; }
    HookTable& Hooks() { return m_hooks; }
    SystemSettings& Settings() { return m_settings; }
    CursorTable& Cursors() { return m_cursors; }
    Activation& Focus() { return m_activation; }
    InputRouter& Input() { return m_input; }
    Positioner& Positions() { return m_positions; }
    WindowPainter& Painter() { return m_painter; }
    MenuTable& Menus() { return m_menus; }
    AcceleratorTable& Accelerators() { return m_accelerators; }
    HelpLog& Help() { return m_help; }

    ATOM RegisterClass(const WNDCLASS& wc);
    bool UnregisterClass(LPCSTR name, HINSTANCE instance);
    [[nodiscard]] WindowClass* FindClass(LPCSTR name, HINSTANCE instance) const;

    [[nodiscard]] Window* Find(HWND hwnd) const;
    [[nodiscard]] HWND DesktopHandle() const { return m_desktopHandle; }
    [[nodiscard]] Window& DesktopWindow() const { return *Find(m_desktopHandle); }
    // The whole creation sequence; x and width may be CW_USEDEFAULT for an overlapped window.
    HWND Create(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
        int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
    bool Destroy(HWND hwnd);

    // The tree. Top-level windows are the desktop window's children; lists run top of the z-order first.
    [[nodiscard]] std::vector<HWND> TopLevelWindows() const { return DesktopWindow().children; }
    [[nodiscard]] Window* ParentOf(const Window& w) const { return Find(w.parent); }
    [[nodiscard]] bool IsTopLevel(const Window& w) const { return w.parent == m_desktopHandle; }
    [[nodiscard]] bool IsDescendant(HWND ancestor, HWND hwnd) const; // or the window itself
    [[nodiscard]] HWND TopLevelOf(HWND hwnd) const;
    // The window and all its ancestors have WS_VISIBLE.
    [[nodiscard]] bool IsShown(const Window& w) const;
    // The deepest visible window at a screen point, not counting the windows in `skip`. A disabled
    // window stops the search: it is the answer with `disabledToo`, its parent otherwise.
    [[nodiscard]] Window* WindowAtPoint(POINT screen, const std::vector<HWND>& skip, bool disabledToo) const;
    // Takes a window out of its parent's z-order and puts it back after `insertAfter` (HWND_TOP,
    // HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or a sibling); top-most windows stay above the others,
    // and a window's owned windows above it. Returns the part of the screen that shows something else
    // now: where a shown window came above one it lay beneath, its owned windows' moves included.
    gdi::Region PlaceInZOrder(Window& w, HWND insertAfter);

    // Coordinates: the screen position of a window's client origin, its rectangles on the screen.
    [[nodiscard]] RECT ScreenBounds() const;
    [[nodiscard]] POINT ClientOrigin(const Window& w) const;
    [[nodiscard]] RECT ScreenRect(const Window& w) const;
    [[nodiscard]] RECT ScreenClient(const Window& w) const;

    // A message another task sent, handled on the window's task after the WH_CALLWNDPROC hooks.
    LRESULT CallWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // A posted message handed over by DispatchMessage: no hooks.
    LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // SendMessage: directly on the window's own task, through the owning task otherwise.
    LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool Post(Task& task, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    UINT RegisterMessage(LPCSTR name);

    // A task ends: its windows, timers and hooks go, and its module's classes with its last instance.
    void ForgetTask(Task& task);
    // A library is freed or a program's last instance ends: the classes the module registered go,
    // and the icons, cursors and accelerator tables its resources gave.
    void ForgetModule(HMODULE module);

private:
    // A rectangle of the window's, in its parent's client coordinates, on the screen.
    [[nodiscard]] RECT ParentToScreen(const Window& w, const RECT& r) const;
    LRESULT Deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool sameTask);
    void SendDestroyMessages(HWND hwnd);
    void FreeWindow(HWND hwnd);
    void Unlink(Window& w);
    // Moves the windows `owner` owns, and theirs, just above it, keeping their order; an owner's
    // top-most state passes to them.
    void RaiseOwned(const Window& owner);
    // Where a shown window of `after` lies over a shown one it lay beneath in `before`, on the screen.
    [[nodiscard]] gdi::Region Restacked(const std::vector<HWND>& before, const std::vector<HWND>& after) const;

    Desktop& m_desktop;
    ClassTable m_classes;
    std::map<WORD, std::unique_ptr<Window>> m_windows;
    HWND m_desktopHandle;
    WindowClass m_desktopClass;
    std::map<std::string, UINT> m_atoms;
    TimerTable m_timers;
    HookTable m_hooks;
    SystemSettings m_settings;
    CursorTable m_cursors;
    Activation m_activation;
    InputRouter m_input;
    Positioner m_positions;
    WindowPainter m_painter;
    MenuTable m_menus;
    AcceleratorTable m_accelerators;
    HelpLog m_help;
};

} // namespace platform
