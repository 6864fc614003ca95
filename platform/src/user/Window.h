#pragma once
// The records of the window manager: a window class and a window.

#include "gdi/Region.h"
#include "platform/Messages.h"
#include "user/ExtraBytes.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {

class Task;

struct WindowClass {
    std::string className;
    WNDCLASS info;
    std::string menuName;
    ExtraBytes extra;
    HMODULE module; // the registering module; its classes go with its last instance
    ATOM atom = 0;
    bool global = false;
};

struct Window {
    HWND handle;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    Task* task = nullptr; // null for the desktop window
    HWND parent;          // the desktop for a top-level window
    HWND owner;
    DWORD style = 0;
    DWORD exStyle = 0;
    WORD id = 0;
    HINSTANCE instance;
    HMENU menu; // a top-level window's menu bar
    std::string text;
    ExtraBytes extra;
    RECT rect;   // window rectangle, in the parent's client coordinates
    RECT client; // client rectangle, in the parent's client coordinates too
    std::vector<HWND> children; // top of the z-order first
    std::vector<std::pair<std::string, HGLOBAL>> properties;

    // Placement while minimised or maximised.
    RECT normalRect;
    POINT iconPos { -1, -1 };
    POINT maxPos { -1, -1 };
    bool restoreToMaximized = false;

    // Painting: the update region in client coordinates, whether it asks for erasing, and whether
    // the non-client area waits for WM_NCPAINT.
    gdi::Region update;
    bool eraseNeeded = false;
    bool ncPaintNeeded = false;

    bool ncActive = false; // the frame shows the active colours
    bool created = false; // WM_NCCREATE accepted: WM_NCDESTROY is due at the end
    bool destroying = false;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool Visible() const { return (style & WS_VISIBLE) != 0; }
    bool Disabled() const { return (style & WS_DISABLED) != 0; }
    bool Minimized() const { return (style & WS_MINIMIZE) != 0; }
    bool Maximized() const { return (style & WS_MAXIMIZE) != 0; }
};

} // namespace platform
