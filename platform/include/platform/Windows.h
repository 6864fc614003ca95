#pragma once
// The window tree, window geometry and state: parents and owners, z-order, positions and sizes,
// showing, minimising and maximising, enabling, coordinate mapping and window properties.
// Positions are in the parent's client coordinates (screen coordinates for top-level windows).

#include "platform/Messages.h"
#include "platform/Tasks.h" // the SW_ show commands

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;

// Where SetWindowPos puts a window in the z-order. HWND_TOPMOST has the value of HWND_BROADCAST,
// as it had on the original system.
const HWND HWND_TOP { WORD(0) };
const HWND HWND_BOTTOM { WORD(1) };
const HWND HWND_TOPMOST { WORD(0xFFFF) };
const HWND HWND_NOTOPMOST { WORD(0xFFFE) };
const HWND HWND_DESKTOP { WORD(0) };

// GetWindow relations.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// WINDOWPLACEMENT flags.
constexpr UINT WPF_SETMINPOSITION = 0x0001;
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

struct WINDOWPLACEMENT {
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = 0;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
using PROPENUMPROC = BOOL (*)(HWND, LPCSTR, HGLOBAL);

// The tree.
HWND GetDesktopWindow();
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
HWND GetNextWindow(HWND hwnd, UINT relation);
BOOL IsChild(HWND parent, HWND hwnd);
// Moves a child under another parent (0: the desktop); returns the old parent.
HWND SetParent(HWND child, HWND newParent);
// Every descendant, parents before their children, top of the z-order first; stops when the
// procedure answers FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
BOOL EnumTaskWindows(HTASK task, WNDENUMPROC proc, LPARAM lParam);
// A top-level window by class and title (either may be null), case ignored.
HWND FindWindow(LPCSTR className, LPCSTR windowName);

// Geometry. Moving or sizing sends WM_WINDOWPOSCHANGING, WM_NCCALCSIZE and WM_WINDOWPOSCHANGED,
// whose default handling sends WM_MOVE and WM_SIZE.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
[[nodiscard]] HDWP BeginDeferWindowPos(int count);
// Collects one move for EndDeferWindowPos, which makes them all in order.
HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL EndDeferWindowPos(HDWP info);
BOOL BringWindowToTop(HWND hwnd);
void GetWindowRect(HWND hwnd, RECT* rect); // screen coordinates
void GetClientRect(HWND hwnd, RECT* rect); // (0, 0) at the client area's top left
void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
// From one window's client coordinates to another's; 0 stands for the screen.
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// The deepest visible, enabled window at a screen point.
HWND WindowFromPoint(POINT point);
// The child of `parent` at a point in the parent's client coordinates, hidden and disabled ones
// included; the parent itself when no child is there, 0 outside the parent.
HWND ChildWindowFromPoint(HWND parent, POINT point);
// The window rectangle that gives the client rectangle `rect` for the style.
void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// State.
// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int showCommand);
// Returns whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// TRUE when the window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
void CloseWindow(HWND hwnd); // minimises
BOOL OpenIcon(HWND hwnd);    // restores
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);

// Properties: named 16-bit handles kept with a window until removed (or the window goes).
BOOL SetProp(HWND hwnd, LPCSTR name, HGLOBAL value);
HGLOBAL GetProp(HWND hwnd, LPCSTR name);
HGLOBAL RemoveProp(HWND hwnd, LPCSTR name);
// Returns the last answer of the procedure, -1 when there were no properties.
int EnumProps(HWND hwnd, PROPENUMPROC proc);
