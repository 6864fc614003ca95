#pragma once
// The scroll bars a window's WS_HSCROLL and WS_VSCROLL styles put in its non-client area: their
// ranges and positions (0 to 100 at first), their drawing and the mouse's tracking of them.

#include "stdcontrols/ScrollGeometry.h"

namespace platform::controls {

class WindowScrollBars {
public:
    explicit WindowScrollBars(HWND) { }

    // The state of SB_HORZ or SB_VERT, made on first use; null for another bar or no window.
    [[nodiscard]] static ScrollState* Find(HWND hwnd, int bar);
    // Draws both bars into a DC on the whole window; the rectangles are the layout's, in window
    // coordinates, empty where a bar is absent.
    static void Paint(HDC windowDc, HWND hwnd, const RECT& vertical, const RECT& horizontal);
    // The mouse went down on a bar (HTHSCROLL or HTVSCROLL at a screen point): tracks it.
    static void Track(HWND hwnd, LRESULT hit, POINT screen);
    // Repaints the window's frame, where its bars are.
    static void Redraw(HWND hwnd);

private:
    // The bar in window coordinates; the vertical one stops above the horizontal one.
    [[nodiscard]] static RECT BarRect(HWND hwnd, bool vertical);
    [[nodiscard]] static RECT Trimmed(const RECT& vertical, const RECT& horizontal);

    ScrollState m_horizontal;
    ScrollState m_vertical;
};

} // namespace platform::controls
