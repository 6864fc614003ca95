// The focus, capture, activation, key-state and cursor calls of the programs' API.

#include "platform/Input.h"
#include "user/CurrentWindows.h"

using namespace platform;

// Focus, capture and activation are kept by the window manager of the running desktop, so the
// programs on it share one state; the calls here hold none.
HWND SetFocus(HWND hwnd)
{
    return CurrentWindows().Focus().SetFocus(hwnd);
}

HWND GetFocus()
{
    return CurrentWindows().Focus().Focus();
}

HWND SetCapture(HWND hwnd)
{
    return CurrentWindows().Focus().SetCapture(hwnd);
}

void ReleaseCapture()
{
    CurrentWindows().Focus().ReleaseCapture();
}

HWND GetCapture()
{
    return CurrentWindows().Focus().Capture();
}

HWND SetActiveWindow(HWND hwnd)
{
    WindowManager& wm = CurrentWindows();
    // Activation goes to top-level windows, so a child's handle activates the window it belongs
    // to. Without a top-level window nothing changes and the answer is null.
    HWND top = wm.TopLevelOf(hwnd);
    return top ? wm.Focus().SetActive(top) : HWND();
}

HWND GetActiveWindow()
{
    return CurrentWindows().Focus().Active();
}

SHORT GetKeyState(int virtualKey)
{
    return CurrentWindows().Input().KeyState(virtualKey);
}

SHORT GetAsyncKeyState(int virtualKey)
{
    return CurrentWindows().Input().AsyncKeyState(virtualKey);
}

void GetKeyboardState(BYTE* states)
{
    CurrentWindows().Input().GetKeyboardState(states);
}

void SetKeyboardState(const BYTE* states)
{
    CurrentWindows().Input().SetKeyboardState(states);
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    // Loads of the same name from the same module share one handle, so destroying a module's
    // cursor ends it for everyone who loaded it.
    return CurrentWindows().Cursors().Load(instance, name);
}

BOOL DestroyCursor(HCURSOR cursor)
{
    return CurrentWindows().Cursors().Destroy(cursor);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    return CurrentWindows().Input().SetCursor(cursor);
}

HCURSOR GetCursor()
{
    return CurrentWindows().Input().Cursor();
}

int ShowCursor(BOOL show)
{
    return CurrentWindows().Input().ShowCursor(show != FALSE);
}

void GetCursorPos(POINT* point)
{
    if (point)
        *point = CurrentWindows().Input().CursorPos();
}

void SetCursorPos(int x, int y)
{
    CurrentWindows().Input().SetCursorPos(POINT { x, y });
}

void ClipCursor(const RECT* rect)
{
    // Null is passed on, not skipped as in GetClipCursor, because here it has a meaning: it frees
    // the cursor.
    CurrentWindows().Input().ClipCursor(rect);
}

void GetClipCursor(RECT* rect)
{
    if (rect)
        *rect = CurrentWindows().Input().ClipRect();
}

UINT GetDoubleClickTime()
{
    return CurrentWindows().Settings().DoubleClickMs();
}

void SetDoubleClickTime(UINT ms)
{
    // The time is part of the desktop's settings, so a change reaches every program running on it.
    CurrentWindows().Settings().SetDoubleClickMs(ms);
}
