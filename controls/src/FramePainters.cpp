/*
 * Draws bevels as up to three nested one-pixel lines, with pens or with brushes. The exported
 * painters first draw or skip an outline, shrink the rectangle, make its right and bottom
 * inclusive and choose which ink goes on which side, then hand it to DrawBevel. A double bevel is
 * a second call one pixel further in with the two inks exchanged. Pens and brushes made here are
 * deleted here, while those passed in stay with the caller. Control backgrounds and a test for
 * colour displays are here too.
 */
#include "FramePainters.h"

#include "LibraryState.h"

#include "platform/Bitmaps.h"
#include "platform/Painting.h"
#include "platform/Rects.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"

namespace fadro {

namespace {

    void Line(HDC dc, int x0, int y0, int x1, int y1, int x2, int y2)
    {
        MoveTo(dc, x0, y0);
        LineTo(dc, x1, y1);
        LineTo(dc, x2, y2);
    }

    // Right and bottom are exclusive, as for FillRect. Empty or inverted parts are skipped, which
    // happens when an inner line no longer fits a very small rectangle.
    void Fill(HDC dc, int left, int top, int right, int bottom, HGDIOBJ brush)
    {
        if (right <= left || bottom <= top)
            return;
        const RECT part { left, top, right, bottom };
        FillRect(dc, &part, HBRUSH(static_cast<WORD>(brush)));
    }

    // Draws line `k`, counted inwards from 0. With `r` from 0 to 9 inclusive and k = 0, it covers
    // column 0 and row 0 for positions 0 to 8 and leaves the corners at 9 to BottomRightPart.
    void TopLeftPart(HDC dc, const RECT& r, int k, const BevelInk& ink)
    {
        if (ink.brushes) {
            Fill(dc, r.left + k, r.top + k, r.left + k + 1, r.bottom - k, ink.topLeft);
            Fill(dc, r.left + k, r.top + k, r.right - k, r.top + k + 1, ink.topLeft);
            return;
        }
        // Up the left column, then along the top row, each end left out.
        Line(dc, r.left + k, r.bottom - k - 1, r.left + k, r.top + k, r.right - k, r.top + k);
    }

    void BottomRightPart(HDC dc, const RECT& r, int k, const BevelInk& ink)
    {
        if (ink.brushes) {
            // The + 1 turns the inclusive edge into FillRect's exclusive one: with an edge at 9
            // and k = 0 this fills column 9, rows 0 to 9.
            Fill(dc, r.right - k, r.top + k, r.right - k + 1, r.bottom - k + 1, ink.bottomRight);
            Fill(dc, r.left + k, r.bottom - k, r.right - k + 1, r.bottom - k + 1, ink.bottomRight);
            return;
        }
        // LineTo leaves out its end pixel, so the line aims one pixel further left to paint the
        // one at r.left + k.
        Line(dc, r.right - k, r.top + k, r.right - k, r.bottom - k, r.left + k - 1, r.bottom - k);
    }

    // Outlines for FRF_OUTLINE and FRF_DOUBLEOUTLINE with the DC's pen, then the inset; nothing when the
    // null brush cannot be selected.
    void Outline(HDC dc, RECT& r, WORD flags)
    {
        if (!(flags & (FRF_OUTLINE | FRF_DOUBLEOUTLINE)))
            return;
        const HBRUSH old = SelectObject(dc, HGDIOBJ(GetStockObject(NULL_BRUSH)));
        if (!old)
            return;
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        if (flags & FRF_DOUBLEOUTLINE)
            Rectangle(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
        InflateRect(&r, -((flags & FRF_DOUBLEOUTLINE) ? 2 : 1), -((flags & FRF_DOUBLEOUTLINE) ? 2 : 1));
        SelectObject(dc, old);
    }

    // GetClientRect's right and bottom lie one past the last pixel; a width of 100 becomes 0 to
    // 99. Outline must run before this, as Rectangle expects exclusive edges.
    RECT Inclusive(RECT r)
    {
        --r.right;
        --r.bottom;
        return r;
    }

} // namespace

void DrawBevel(HDC dc, const RECT& r, const BevelInk& ink, WORD flags, bool thirdLine)
{
    // A line that is left out keeps its place: with FRF_NOOUTER the second line still lies one
    // pixel in.
    const bool lines[3] = { !(flags & FRF_NOOUTER), !(flags & FRF_THIN), thirdLine };
    // In pen mode the DC's own pen is saved here and put back at the end, so the caller may delete
    // its pens afterwards. Brush mode leaves the DC's selection alone.
    const HGDIOBJ saved = ink.brushes ? HGDIOBJ() : HGDIOBJ(SelectObject(dc, ink.topLeft));
    for (int k = 0; k < 3; ++k)
        if (lines[k])
            TopLeftPart(dc, r, k, ink);
    if (!ink.brushes)
        SelectObject(dc, ink.bottomRight);
    for (int k = 0; k < 3; ++k)
        if (lines[k])
            BottomRightPart(dc, r, k, ink);
    if (!ink.brushes)
        SelectObject(dc, saved);
}

void FillControlBackground(HWND hwnd, HDC dc, COLORREF colour)
{
    bool owned = false;
    // `owned` tells whether this brush must be deleted after use; otherwise it is shared and has
    // to survive the call.
    const HBRUSH brush = ColourBrush(colour, owned);
    if (!brush)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush);
    if (owned)
        DeleteObject(brush);
}

} // namespace fadro

using namespace fadro;

extern "C" WORD FRAMEPAINT(HWND hwnd, HDC dc, WORD flags)
{
    RECT r;
    GetClientRect(hwnd, &r);
    // With either of these bits set no outline is drawn, but the rectangle still shrinks by its
    // width, so the bevel lands where it would with the outline.
    if (flags & 0x1100) {
        const int inset = (flags & FRF_DOUBLEOUTLINE) ? 2 : ((flags & FRF_OUTLINE) ? 1 : 0);
        InflateRect(&r, -inset, -inset);
    } else {
        Outline(dc, r, flags);
    }
    r = Inclusive(r);
    const HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    const HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    if (shadow && highlight) {
        const bool raised = flags & FRF_RAISED;
        BevelInk ink { AsGdiObject(raised ? highlight : shadow), AsGdiObject(raised ? shadow : highlight) };
        DrawBevel(dc, r, ink, flags, false);
        // The inner bevel starts where the outer one has its second line, and covers it. With
        // neither FRF_THIN nor FRF_NOOUTER the two together are therefore 3 pixels wide, not 4.
        if (flags & FRF_DOUBLE) {
            InflateRect(&r, -1, -1);
            std::swap(ink.topLeft, ink.bottomRight);
            DrawBevel(dc, r, ink, flags, false);
        }
    }
    if (shadow)
        DeleteObject(shadow);
    if (highlight)
        DeleteObject(highlight);
    return 1;
}

extern "C" WORD FRAMEDRAWEXT(HDC dc, WORD flags, COLORREF light, COLORREF dark, WORD thirdLine, const RECT* rect)
{
    RECT r = *rect;
    Outline(dc, r, flags);
    r = Inclusive(r);
    bool darkOwned = false;
    // The dark side goes through ColourBrush and so may be the shade pattern; the light side is a
    // plain solid brush. If either is missing, no bevel is drawn, but the outline already stands.
    const HBRUSH darkBrush = ColourBrush(dark, darkOwned);
    const HBRUSH lightBrush = CreateSolidBrush(light);
    if (darkBrush && lightBrush) {
        const bool raised = flags & FRF_RAISED;
        BevelInk ink { AsGdiObject(raised ? lightBrush : darkBrush), AsGdiObject(raised ? darkBrush : lightBrush),
            true };
        DrawBevel(dc, r, ink, flags, thirdLine != 0);
        if (flags & FRF_DOUBLE) {
            InflateRect(&r, -1, -1);
            std::swap(ink.topLeft, ink.bottomRight);
            DrawBevel(dc, r, ink, flags, thirdLine != 0);
        }
    }
    if (darkBrush && darkOwned)
        DeleteObject(darkBrush);
    if (lightBrush)
        DeleteObject(lightBrush);
    return 1;
}

extern "C" WORD FRAMEPAINTEXT(HWND hwnd, HDC dc, WORD flags, COLORREF light, COLORREF dark, WORD thirdLine)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return FRAMEDRAWEXT(dc, flags, light, dark, thirdLine, &client);
}

extern "C" void FRAMEDRAW(HDC dc, const RECT* rect, HPEN topLeft, HPEN bottomRight, WORD flags)
{
    // Here the rectangle must come with inclusive right and bottom. The caller chooses raised or
    // sunken by the order of the pens, and the other flags are dropped.
    DrawBevel(dc, *rect, { AsGdiObject(topLeft), AsGdiObject(bottomRight) }, flags & (FRF_THIN | FRF_NOOUTER), false);
}

extern "C" WORD FRAMECOLOR()
{
    const HDC info = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    if (!info)
        return 0;
    // Planes times bits per pixel is the colour depth: 4 planes of 1 bit give 4 and the result 1,
    // a monochrome display gives 1 and the result 0.
    const int colours = GetDeviceCaps(info, PLANES) * GetDeviceCaps(info, BITSPIXEL);
    DeleteDC(info);
    return colours >= 4 ? 1 : 0;
}
