#pragma once
// Keyboard focus, mouse capture, the active window, key state and the cursor. Focus, capture and
// the active window are one each for the whole desktop, as on the original system.

#include "platform/Messages.h"

// Standard cursors for LoadCursor(0, ...).
inline LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline LPCSTR IDC_CROSS = MAKEINTRESOURCE(32515);
inline LPCSTR IDC_UPARROW = MAKEINTRESOURCE(32516);
inline LPCSTR IDC_SIZE = MAKEINTRESOURCE(32640);
inline LPCSTR IDC_ICON = MAKEINTRESOURCE(32641);
inline LPCSTR IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline LPCSTR IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline LPCSTR IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline LPCSTR IDC_SIZENS = MAKEINTRESOURCE(32645);

// Focus: WM_KILLFOCUS goes to the old window, then WM_SETFOCUS to the new one. Focusing a
// window of an inactive top-level window activates that first. Returns the old focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// Capture: every mouse message goes to the capturing window, in its client coordinates.
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();

// Activation of top-level windows: WM_NCACTIVATE and WM_ACTIVATE to the old and the new window,
// and WM_ACTIVATEAPP to every top-level window of both tasks when the task changes.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();

// Key state. High bit: down; low bit: toggled (GetKeyState) or pressed since the last call
// (GetAsyncKeyState). GetKeyState follows the messages a task has taken; GetAsyncKeyState the
// keys themselves. May be called at interrupt time: GetAsyncKeyState.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
void GetKeyboardState(BYTE* states); // 256 bytes
void SetKeyboardState(const BYTE* states);

// The cursor.
[[nodiscard]] HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
BOOL DestroyCursor(HCURSOR cursor);
HCURSOR SetCursor(HCURSOR cursor); // returns the previous one
HCURSOR GetCursor();
// Returns the new display count; the cursor shows while it is 0 or more.
int ShowCursor(BOOL show);
void GetCursorPos(POINT* point);
// Moves the cursor (within the clip rectangle); a WM_MOUSEMOVE follows as for a real move.
void SetCursorPos(int x, int y);
// Keeps the cursor inside `rect`; null frees it.
void ClipCursor(const RECT* rect);
void GetClipCursor(RECT* rect);

UINT GetDoubleClickTime();
void SetDoubleClickTime(UINT ms); // 0: the default, 500 ms
