/*
 * Paints what lies outside the client area of a shown window that is not minimised. Paint clips a
 * display DC to the visible non-client region, works out the layout afresh from the window's
 * current style and size, and then draws frame, caption, menu bar and scroll bars in window
 * coordinates. Frames are filled as whole rectangles and the inner parts are painted over them, so
 * the order of the steps matters. The window's ncActive flag picks between the active and inactive
 * colours.
 */
#include "user/NonClientPainter.h"

#include "stdcontrols/WindowScrollBars.h"
#include "gdi/DisplayDC.h"
#include "menus/MenuPainter.h"
#include "platform/Gdi.h"
#include "platform/Text.h"
#include "user/WindowManager.h"

namespace platform {

namespace {

// A negative d grows the rectangle: Inset(r, -1) has its edge just outside r, which is how a frame
// is drawn round an inner area.
RECT Inset(const RECT& r, int d) { return RECT { r.left + d, r.top + d, r.right - d, r.bottom - d }; }

bool Empty(const RECT& r) { return gdi::IsEmptyRect(r); }

} // namespace

void NonClientPainter::FillColor(HDC dc, const RECT& r, COLORREF color)
{
    // Absent parts have empty rectangles, so callers can fill them without asking first.
    if (Empty(r))
        return;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void NonClientPainter::Fill(HDC dc, const RECT& r, int colorIndex)
{
    FillColor(dc, r, m_windows.Settings().Color(colorIndex));
}

// Draws a one-pixel line along the inside of r's edges, as four thin fills; the inside of r is
// left as it was.
void NonClientPainter::Frame(HDC dc, const RECT& r, int colorIndex)
{
    if (Empty(r))
        return;
    Fill(dc, RECT { r.left, r.top, r.right, r.top + 1 }, colorIndex);
    Fill(dc, RECT { r.left, r.bottom - 1, r.right, r.bottom }, colorIndex);
    Fill(dc, RECT { r.left, r.top, r.left + 1, r.bottom }, colorIndex);
    Fill(dc, RECT { r.right - 1, r.top, r.right, r.bottom }, colorIndex);
}

void NonClientPainter::Paint(HWND hwnd)
{
    Window* w = m_windows.Find(hwnd);
    if (!w || !m_windows.IsShown(*w) || w->Minimized())
        return;
    RECT screen = m_windows.ScreenRect(*w);
    gdi::Region area = m_windows.Painter().VisibleRegion(*w, true);
    // Both regions are in screen coordinates here. With the client area cut out, the generous
    // fills below cannot touch what the program has drawn.
    area.Subtract(m_windows.ScreenClient(*w));
    if (area.IsEmpty())
        return;
    // The DC's origin is the window's top left corner, so the layout's rectangles can be used as
    // they are.
    HDC dc = gdi::CreateDisplayDC(POINT { screen.left, screen.top }, area);
    if (!dc)
        return;
    NonClientLayout l = NonClientLayout::Of(w->style, w->exStyle, static_cast<bool>(w->menu),
        screen.right - screen.left, screen.bottom - screen.top, m_windows.Settings());
    PaintFrame(dc, *w, l);
    PaintCaption(dc, *w, l);
    // Without a menu to draw, the bar gets its plain background; when there is no bar either, its
    // rectangle is empty and the fill does nothing.
    if (Menu* menu = m_windows.Menus().Find(w->menu); menu && !Empty(l.menuBar))
        MenuPainter(dc).PaintBar(*menu, l.menuBar);
    else
        Fill(dc, l.menuBar, COLOR_MENU);
    // The layout leaves this line out of menuBar, so it is drawn separately, just below it.
    if (!Empty(l.menuBar))
        Fill(dc, RECT { l.menuBar.left, l.menuBar.bottom, l.menuBar.right, l.menuBar.bottom + 1 }, COLOR_WINDOWFRAME);
    controls::WindowScrollBars::Paint(dc, hwnd, l.verticalScroll, l.horizontalScroll);
    // The vertical bar's rectangle reaches down past the horizontal bar, so the corner where they
    // meet is covered after both are painted.
    if (!Empty(l.verticalScroll) && !Empty(l.horizontalScroll))
        Fill(dc, RECT { l.verticalScroll.left, l.horizontalScroll.top, l.verticalScroll.right, l.horizontalScroll.bottom }, COLOR_BTNFACE);
    gdi::ReleaseDisplayDC(dc);
}

void NonClientPainter::PaintFrame(HDC dc, const Window& w, const NonClientLayout& l)
{
    bool active = w.ncActive;
    if (w.style & WS_THICKFRAME) {
        // The sizing band between two black lines, with ticks where the corners' sizing starts.
        RECT outer = l.window;
        Fill(dc, outer, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        Frame(dc, outer, COLOR_WINDOWFRAME);
        if (!l.border && !l.dialogFrame) // otherwise their outer line closes the band
            Frame(dc, Inset(l.insideSizing, -1), COLOR_WINDOWFRAME);
        // The same length HitTest uses for its corners. With a corner of 20 in a window 200 wide
        // the ticks stand at 20 and 179, the first and last columns that still count as plain top
        // or bottom edge, so the two must change together.
        int corner = m_windows.Settings().Metric(SM_CYCAPTION);
        int fx = l.insideSizing.left;
        int fy = l.insideSizing.top;
        for (int x : { outer.left + corner, outer.right - corner - 1 }) {
            Fill(dc, RECT { x, outer.top, x + 1, outer.top + fy }, COLOR_WINDOWFRAME);
            Fill(dc, RECT { x, outer.bottom - fy, x + 1, outer.bottom }, COLOR_WINDOWFRAME);
        }
        for (int y : { outer.top + corner, outer.bottom - corner - 1 }) {
            Fill(dc, RECT { outer.left, y, outer.left + fx, y + 1 }, COLOR_WINDOWFRAME);
            Fill(dc, RECT { outer.right - fx, y, outer.right, y + 1 }, COLOR_WINDOWFRAME);
        }
    }
    if (l.dialogFrame) {
        // Filled whole in the caption colour and then edged: one line at the outer edge of the
        // band and one round insideFrame. The caption, menu bar and scroll bars cover the rest
        // later.
        RECT band = l.insideSizing;
        Fill(dc, band, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        Frame(dc, band, COLOR_WINDOWFRAME);
        Frame(dc, Inset(l.insideFrame, -1), COLOR_WINDOWFRAME);
    }
    if (l.border)
        Frame(dc, Inset(l.insideFrame, -1), COLOR_WINDOWFRAME);
}

void NonClientPainter::PaintCaption(HDC dc, const Window& w, const NonClientLayout& l)
{
    if (Empty(l.caption))
        return;
    bool active = w.ncActive;
    RECT bar = l.caption;
    Fill(dc, bar, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    Fill(dc, RECT { bar.left, bar.bottom, bar.right, bar.bottom + 1 }, COLOR_WINDOWFRAME);
    // The title gets what the boxes leave. The maximise box is handled before the minimise box,
    // which lies to its left, so the leftmost edge is the one that stays in text.right.
    RECT text = bar;
    if (!Empty(l.systemBox)) {
        PaintSystemBox(dc, l.systemBox);
        text.left = l.systemBox.right;
    }
    if (!Empty(l.maximizeBox)) {
        // A maximised window shows both arrows here, because the box then restores it.
        PaintSizeBox(dc, l.maximizeBox, true, w.Maximized());
        text.right = l.maximizeBox.left;
    }
    if (!Empty(l.minimizeBox)) {
        PaintSizeBox(dc, l.minimizeBox, false, true);
        text.right = l.minimizeBox.left;
    }
    if (w.text.empty())
        return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, m_windows.Settings().Color(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // DT_NOPREFIX keeps an ampersand in the title as a character instead of an underline.
    DrawText(dc, w.text.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void NonClientPainter::PaintSystemBox(HDC dc, const RECT& box)
{
    // A grey box closed by a black line on its right, holding a white bar with a shadow.
    Fill(dc, box, COLOR_BTNFACE);
    Fill(dc, RECT { box.right - 1, box.top, box.right, box.bottom }, COLOR_WINDOWFRAME);
    // For a box from 0 to 19 the width without the closing line is 18, so the bar runs from 3 to
    // 15, three pixels clear on either side. It is four pixels high, two of them left white inside
    // its frame.
    int middle = (box.top + box.bottom) / 2;
    int width = box.right - box.left - 1;
    RECT bar { box.left + width / 6, middle - 2, box.right - 1 - width / 6, middle + 2 };
    // The shadow lies one pixel down and to the right of the bar.
    Fill(dc, RECT { bar.left + 1, bar.bottom, bar.right + 1, bar.bottom + 1 }, COLOR_BTNSHADOW);
    Fill(dc, RECT { bar.right, bar.top + 1, bar.right + 1, bar.bottom + 1 }, COLOR_BTNSHADOW);
    Fill(dc, bar, COLOR_BTNHIGHLIGHT);
    Frame(dc, bar, COLOR_WINDOWFRAME);
}

void NonClientPainter::PaintSizeBox(HDC dc, const RECT& box, bool up, bool down)
{
    Fill(dc, RECT { box.left, box.top, box.left + 1, box.bottom }, COLOR_WINDOWFRAME);
    RECT face { box.left + 1, box.top, box.right, box.bottom };
    Fill(dc, face, COLOR_BTNFACE);
    Fill(dc, RECT { face.left, face.top, face.right - 1, face.top + 1 }, COLOR_BTNHIGHLIGHT);
    Fill(dc, RECT { face.left, face.top, face.left + 1, face.bottom - 1 }, COLOR_BTNHIGHLIGHT);
    // Two shadow lines at the bottom and right. The second starts one pixel further in than the
    // first, which gives the corners a slanted edge.
    for (int i = 1; i <= 2; ++i) {
        Fill(dc, RECT { face.left + i - 1, face.bottom - i, face.right, face.bottom - i + 1 }, COLOR_BTNSHADOW);
        Fill(dc, RECT { face.right - i, face.top + i - 1, face.right - i + 1, face.bottom }, COLOR_BTNSHADOW);
    }
    // Arrows of rows of black pixels: up for maximise, down for minimise, both for restore.
    int centre = (face.left + face.right - 2) / 2;
    int height = (face.bottom - face.top) / 4;
    // Each row is two pixels wider than the last, starting from one at the tip. A step of 1 grows
    // downwards and so points up; -1 points down.
    auto arrow = [&](int tipY, int step) {
        for (int row = 0; row < height; ++row)
            Fill(dc, RECT { centre - row, tipY + step * row, centre + row + 1, tipY + step * row + 1 }, COLOR_BTNTEXT);
    };
    int middle = (face.top + face.bottom - 2) / 2;
    if (up && down) {
        // The tips are a full height from the middle, so the two arrows leave one blank row
        // between them.
        arrow(middle - height, 1);
        arrow(middle + height, -1);
    } else if (up) {
        arrow(middle - height / 2, 1);
    } else {
        arrow(middle + height / 2, -1);
    }
}

} // namespace platform
