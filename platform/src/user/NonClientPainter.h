#pragma once
// Draws a window's non-client area in the grey 3-D look: frames and borders, the caption in the
// active or inactive colours with its title, the system-menu box, the minimise and maximise boxes,
// and the backgrounds of the menu bar and scroll bars.

#include "platform/SystemMetrics.h"
#include "user/NonClientLayout.h"

namespace platform {

class WindowManager;
struct Window;

class NonClientPainter {
public:
    explicit NonClientPainter(WindowManager& windows) : m_windows(windows) { }

    void Paint(HWND hwnd);

private:
    void PaintFrame(HDC dc, const Window& w, const NonClientLayout& l);
    void PaintCaption(HDC dc, const Window& w, const NonClientLayout& l);
    void PaintSystemBox(HDC dc, const RECT& box);
    // The minimise or maximise box: a raised button with its arrows.
    void PaintSizeBox(HDC dc, const RECT& box, bool up, bool down);
    void Fill(HDC dc, const RECT& r, int colorIndex);
    void FillColor(HDC dc, const RECT& r, COLORREF color);
    void Frame(HDC dc, const RECT& r, int colorIndex);

    WindowManager& m_windows;
};

} // namespace platform
