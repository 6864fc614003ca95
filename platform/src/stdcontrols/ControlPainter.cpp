/*
 * Draws the 3-D parts of the controls onto a DC that the caller supplies. Bevels, frames, arrows
 * and crosses are put together from thin rectangles that go through Fill to FillBrush, where empty
 * rectangles and null brushes are dropped. Callers can therefore inset a tiny box without testing
 * the result first. Colours are looked up by system colour index at the moment of drawing, and
 * nothing is remembered between calls. Radio buttons work differently: they select a pen and
 * brushes into the DC and put the old ones back.
 */
#include "stdcontrols/ControlPainter.h"

#include "platform/Gdi.h"
#include "platform/SystemMetrics.h"
#include "user/CurrentWindows.h"

#include <algorithm>

namespace platform::controls {

namespace {

HBRUSH SystemBrush(int colorIndex) { return CurrentWindows().Settings().Brush(colorIndex); }

// Insetting a small rectangle can carry its edges past one another, so crossed edges count as
// empty too.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

} // namespace

void ControlPainter::Fill(HDC dc, const RECT& r, int colorIndex) { FillBrush(dc, r, SystemBrush(colorIndex)); }

void ControlPainter::FillBrush(HDC dc, const RECT& r, HBRUSH brush)
{
    if (!Empty(r) && brush)
        FillRect(dc, &r, brush);
}

void ControlPainter::Frame(HDC dc, const RECT& r, int colorIndex) { Edges(dc, r, colorIndex, colorIndex, 1); }

void ControlPainter::Edges(HDC dc, const RECT& r, int topLeftColor, int bottomRightColor, int width)
{
    // One ring per pass, working inwards until nothing is left. The bottom and right go on last,
    // so the top-right and bottom-left corner pixels take their colour.
    for (int i = 0; i < width; ++i) {
        RECT e = Inset(r, i);
        if (Empty(e))
            return;
        Fill(dc, RECT { e.left, e.top, e.right, e.top + 1 }, topLeftColor);
        Fill(dc, RECT { e.left, e.top, e.left + 1, e.bottom }, topLeftColor);
        Fill(dc, RECT { e.left, e.bottom - 1, e.right, e.bottom }, bottomRightColor);
        Fill(dc, RECT { e.right - 1, e.top, e.right, e.bottom }, bottomRightColor);
    }
}

RECT ControlPainter::PushButtonFrame(HDC dc, const RECT& r, bool pushed, bool isDefault)
{
    if (Empty(r))
        return r;
    // The outline's corners stay in the parent's colour, which rounds the button off.
    Fill(dc, RECT { r.left + 1, r.top, r.right - 1, r.top + 1 }, COLOR_WINDOWFRAME);
    Fill(dc, RECT { r.left + 1, r.bottom - 1, r.right - 1, r.bottom }, COLOR_WINDOWFRAME);
    Fill(dc, RECT { r.left, r.top + 1, r.left + 1, r.bottom - 1 }, COLOR_WINDOWFRAME);
    Fill(dc, RECT { r.right - 1, r.top + 1, r.right, r.bottom - 1 }, COLOR_WINDOWFRAME);
    RECT inside = Inset(r, 1);
    // The second outline has its corners filled, and it moves the bevel and face in by one more
    // pixel.
    if (isDefault) {
        Frame(dc, inside, COLOR_WINDOWFRAME);
        inside = Inset(inside, 1);
    }
    if (pushed) {
        Edges(dc, inside, COLOR_BTNSHADOW, COLOR_BTNFACE, 1);
        RECT face = Inset(inside, 1);
        Fill(dc, face, COLOR_BTNFACE);
        // The caption area shifts one pixel right and down, so the text moves with the press. A
        // plain 50 by 20 button at 0,0 paints its face at 2,2,48,18 and returns 3,3,49,19.
        return RECT { face.left + 1, face.top + 1, face.right + 1, face.bottom + 1 };
    }
    Edges(dc, inside, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, 1);
    Edges(dc, Inset(inside, 1), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, 1);
    RECT face = Inset(inside, 2);
    Fill(dc, face, COLOR_BTNFACE);
    return face;
}

RECT ControlPainter::RaisedBox(HDC dc, const RECT& r, bool pushed)
{
    Frame(dc, r, COLOR_WINDOWFRAME);
    RECT inside = Inset(r, 1);
    if (pushed) {
        Edges(dc, inside, COLOR_BTNSHADOW, COLOR_BTNFACE, 1);
    } else {
        Edges(dc, inside, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, 1);
        Edges(dc, Inset(inside, 1), COLOR_BTNFACE, COLOR_BTNSHADOW, 1);
    }
    // The inset equals the number of bevel rings drawn above. Unlike the push button, a pushed box
    // returns its face unshifted.
    RECT face = Inset(inside, pushed ? 1 : 2);
    Fill(dc, face, COLOR_BTNFACE);
    return face;
}

void ControlPainter::Arrow(HDC dc, const RECT& box, Direction direction, int colorIndex)
{
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    const bool vertical = direction == Direction::Up || direction == Direction::Down;
    // Rows (or columns) of one, three, five... pixels, the point first.
    int size = std::max(1, (std::min(width, height) + 1) / 3);
    int cx = box.left + width / 2;
    int cy = box.top + height / 2;
    for (int i = 0; i < size; ++i) {
        // Up and Left have the point at the low coordinate, Down and Right at the high one. A 16
        // by 16 box gives size 5: lines of 1, 3, 5, 7 and 9 pixels.
        int along = direction == Direction::Up || direction == Direction::Left ? i : size - 1 - i;
        if (vertical) {
            int y = cy - size / 2 + along;
            Fill(dc, RECT { cx - i, y, cx + i + 1, y + 1 }, colorIndex);
        } else {
            int x = cx - size / 2 + along;
            Fill(dc, RECT { x, cy - i, x + 1, cy + i + 1 }, colorIndex);
        }
    }
}

void ControlPainter::CheckBox(HDC dc, const RECT& box, UINT state, bool pushed)
{
    Fill(dc, box, pushed || state == 2 ? COLOR_BTNFACE : COLOR_WINDOW);
    Frame(dc, box, COLOR_WINDOWFRAME);
    if (state == 0)
        return;
    // The cross of the original, corner to corner inside the frame.
    int colour = state == 2 ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
    // The frame takes one pixel at either side, so a 13 by 13 box gets two diagonals of 11 steps.
    int n = std::min(box.right - box.left, box.bottom - box.top) - 2;
    for (int i = 0; i < n; ++i) {
        Fill(dc, RECT { box.left + 1 + i, box.top + 1 + i, box.left + 2 + i, box.top + 2 + i }, colour);
        Fill(dc, RECT { box.right - 2 - i, box.top + 1 + i, box.right - 1 - i, box.top + 2 + i }, colour);
    }
}

void ControlPainter::RadioButton(HDC dc, const RECT& box, bool checked, bool pushed)
{
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // The brush fills the ellipse and the pen outlines it. The first brush is kept in oldBrush,
    // because the dot below selects another one.
    HGDIOBJ oldBrush = SelectObject(dc, SystemBrush(pushed ? COLOR_BTNFACE : COLOR_WINDOW));
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    if (checked) {
        SelectObject(dc, SystemBrush(COLOR_WINDOWTEXT));
        // A circle 12 pixels wide has an inset of 4, which leaves a dot 4 pixels wide.
        int inset = (box.right - box.left) / 3;
        Ellipse(dc, box.left + inset, box.top + inset, box.right - inset, box.bottom - inset);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

} // namespace platform::controls
