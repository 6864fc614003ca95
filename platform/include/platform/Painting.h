#pragma once
// Update regions, WM_PAINT and the device contexts of windows. A window's update region collects
// what must be repainted; the task gets WM_PAINT for it when no posted message or input waits,
// and BeginPaint takes the region over, erasing first when asked.

#include "platform/Messages.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase = FALSE; // TRUE when WM_ERASEBKGND did not erase: the painter must
    RECT rcPaint;        // the update region's bounds, client coordinates
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[16] {};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// ScrollWindowEx-free scrolling of the original: the uncovered strips join the update region.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect);

// A null rectangle means the whole client area. Children are included unless the window has
// WS_CLIPCHILDREN.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
void ValidateRgn(HWND hwnd, HRGN region);
// The update region's bounds in client coordinates; FALSE when it is empty.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Copies the update region into `region`; returns its kind (NULLREGION, SIMPLEREGION...).
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
// Paints at once: WM_NCPAINT and WM_PAINT go straight to the window and then to its children
// when they have something to repaint.
void UpdateWindow(HWND hwnd);

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
void EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// A DC on the client area (the whole screen for 0), clipped to what is visible of it.
[[nodiscard]] HDC GetDC(HWND hwnd);
// A DC on the whole window, non-client area included.
[[nodiscard]] HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
