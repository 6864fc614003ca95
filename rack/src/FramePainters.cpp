/*
 * Draws raised or sunken bevels as filled one-pixel rectangles. The entry points choose the
 * colours and pass DrawBevel a rectangle whose right and bottom pixels are painted too.
 */
#include "rack/FramePainters.h"

#include "platform/SystemMetrics.h"
#include "platform/Windows.h"

namespace {

// Line k of a bevel on the pixels (L, T) to (R, B) inclusive: the top-left parts first, then the
// bottom-right ones, so the corners take the bottom-right colour.
void DrawBevel(HDC dc, RECT r, COLORREF topLeft, COLORREF bottomRight, WORD flags, bool thirdLine)
{
    bool lines[3] = { true, !(flags & FRF_THIN), thirdLine };
    HBRUSH light = CreateSolidBrush(topLeft);
    HBRUSH dark = CreateSolidBrush(bottomRight);
    for (int k = 0; k < 3; ++k) {
        if (!lines[k])
            continue;
        RECT column { r.left + k, r.top + k, r.left + k + 1, r.bottom - k };
        RECT row { r.left + k, r.top + k, r.right - k, r.top + k + 1 };
        FillRect(dc, &column, light);
        FillRect(dc, &row, light);
    }
    for (int k = 0; k < 3; ++k) {
        if (!lines[k])
            continue;
        // FillRect leaves out the right and bottom edges, hence the + 1: with R = 9 and k = 0 the
        // column covers x = 9.
        RECT column { r.right - k, r.top + k, r.right - k + 1, r.bottom - k + 1 };
        RECT row { r.left + k, r.bottom - k, r.right - k + 1, r.bottom - k + 1 };
        FillRect(dc, &column, dark);
        FillRect(dc, &row, dark);
    }
    DeleteObject(light);
    DeleteObject(dark);
}

// Only the pen's colour counts; its width and style have no effect on the bevel.
COLORREF PenColour(HPEN pen)
{
    LOGPEN description;
    GetObject(pen, sizeof description, &description);
    return description.lopnColor;
}

} // namespace

WORD FramePaint(HWND hwnd, HDC dc, WORD flags)
{
    RECT r;
    GetClientRect(hwnd, &r);
    // A client area 100 wide has its last column at 99.
    --r.right;
    --r.bottom;
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    bool raised = flags & FRF_RAISED;
    DrawBevel(dc, r, raised ? light : dark, raised ? dark : light, flags, false);
    return 1;
}

// The rectangle is taken as inclusive, unlike FrameDrawExt, which first takes one off its right
// and bottom.
void FrameDraw(HDC dc, const RECT* rect, HPEN topLeft, HPEN bottomRight, WORD flags)
{
    DrawBevel(dc, *rect, PenColour(topLeft), PenColour(bottomRight), flags, false);
}

WORD FrameDrawExt(HDC dc, WORD flags, COLORREF light, COLORREF dark, BOOL thirdLine, const RECT* rect)
{
    RECT r = *rect;
    --r.right;
    --r.bottom;
    bool raised = flags & FRF_RAISED;
    DrawBevel(dc, r, raised ? light : dark, raised ? dark : light, flags, thirdLine != FALSE);
    return 1;
}
