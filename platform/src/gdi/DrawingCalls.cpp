// Lines, shapes, rectangles and single pixels with the selected pen and brush.

#include "gdi/GdiState.h"
#include "gdi/Painter.h"
#include "gdi/PenStroke.h"
#include "gdi/Shapes.h"

#include <vector>

namespace {

using namespace platform::gdi;

// Every other pixel, in a checkerboard.
constexpr uint64_t kCheckerGaps = 0xAA55AA55AA55AA55ull;

// A PS_NULL pen is reported as no pen, so callers need just one null test to leave out the
// outline.
const PenObject* SelectedPen(const DeviceContext& dc)
{
    const auto* pen = GdiState::Instance().FindAs<PenObject>(dc.Attr().pen.value);
    return pen && pen->style != PS_NULL ? pen : nullptr;
}

// A BS_NULL brush counts as no brush in the same way, and so does a handle that is not a brush.
const BrushObject* FindBrush(HBRUSH brush)
{
    const auto* object = GdiState::Instance().FindAs<BrushObject>(brush.value);
    return object && object->style != BS_NULL ? object : nullptr;
}

// Scaling can bring a thin pen down to 0, so the width is held at one pixel or more.
int PenWidth(const DeviceContext& dc, const PenObject& pen) { return std::max(dc.ScaleX(pen.width), 1); }

// Puts a stroke down: dashes in the pen's colour, gaps in the background colour when opaque.
void PaintStroke(const DeviceContext& dc, Painter& painter, const PenObject& pen, const PenStroke& stroke)
{
    const int rop2 = dc.Attr().rop2;
    painter.Fill(stroke.Dashes(), Ink::Solid(dc.Resolve(pen.color), rop2));
    // In transparent mode the gaps are not painted at all and keep what was there.
    if (dc.Attr().bkMode == OPAQUE)
        painter.Fill(stroke.Gaps(), Ink::Solid(dc.Resolve(dc.Attr().bkColor), rop2));
}

// Fills `interior` with the selected brush, then puts down the pen's outline: `border` pixels in
// its colour, or a styled `stroke`.
void PaintShape(const DeviceContext& dc, const SpanSet& interior, const SpanSet* border, const PenStroke* stroke)
{
    Painter painter(dc);
    if (painter.IsEmpty())
        return;
    // Without a brush the interior stays as it was and only the outline is drawn.
    if (const BrushObject* brush = FindBrush(dc.Attr().brush)) {
        const bool transparentGaps = dc.Attr().bkMode == TRANSPARENT;
        painter.Fill(interior, Ink::FromBrush(*brush, dc, dc.Attr().rop2, transparentGaps));
    }
    const PenObject* pen = SelectedPen(dc);
    // Callers take the outline's pixels out of `interior` first. Under a draw mode such as
    // R2_XORPEN, a pixel painted by both brush and pen would come out wrong.
    if (border && pen)
        painter.Fill(*border, Ink::Solid(dc.Resolve(pen->color), dc.Attr().rop2));
    if (stroke && pen)
        PaintStroke(dc, painter, *pen, *stroke);
}

// Lines through the points, each leaving out its last point.
BOOL Lines(HDC hdc, const POINT* points, int count, bool moveCurrent)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    // With no pen nothing is drawn, but the call still succeeds and the current position may still
    // move.
    if (const PenObject* pen = SelectedPen(*dc)) {
        // The segments are gathered in one stroke and painted together, after their ends have been
        // mapped to surface pixels.
        PenStroke stroke(pen->style, PenWidth(*dc, *pen));
        for (int i = 0; i + 1 < count; ++i)
            stroke.Line(dc->ToSurface(points[i]), dc->ToSurface(points[i + 1]));
        Painter painter(*dc);
        PaintStroke(*dc, painter, *pen, stroke);
    }
    // The position is kept in logical coordinates, so the unmapped point is stored. LineTo asks
    // for this and Polyline does not.
    if (moveCurrent)
        dc->Attr().position = points[count - 1];
    return TRUE;
}

std::vector<POINT> ToSurface(const DeviceContext& dc, const POINT* points, int count)
{
    std::vector<POINT> out;
    for (int i = 0; i < count; ++i)
        out.push_back(dc.ToSurface(points[i]));
    return out;
}

// A shape given by its filled pixels: the pen outlines its edge (inside it), the brush fills the rest.
// Without a pen the shape loses its last row and column, as the original draws it.
BOOL FilledShape(HDC hdc, int left, int top, int right, int bottom, SpanSet (*fill)(const RECT&))
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    RECT box = dc->ToSurface(RECT { left, top, right, bottom });
    const PenObject* pen = SelectedPen(*dc);
    if (!pen) {
        // A box from 0 to 10 then covers pixels 0 to 8 in each direction.
        box.right -= 1;
        box.bottom -= 1;
        PaintShape(*dc, fill(box), nullptr, nullptr);
        return TRUE;
    }
    SpanSet interior = fill(box);
    const SpanSet border = Border(interior, PenWidth(*dc, *pen));
    // The brush must not paint under the pen, so the border leaves the interior before both are
    // handed to PaintShape.
    interior.Subtract(border);
    PaintShape(*dc, interior, &border, nullptr);
    return TRUE;
}

// Has the same signature as EllipseFill and Frame, so that FilledShape and BrushRect can take any
// of them as a parameter.
SpanSet RectFill(const RECT& box)
{
    SpanSet fill;
    fill.AddRect(box);
    return fill;
}

// The one-pixel frame of a rectangle.
SpanSet Frame(const RECT& r)
{
    // Takes the rectangle less a copy shrunk by one pixel on each side. A 5 x 4 rectangle has 20
    // pixels and an inner part of 3 x 2, which leaves 14.
    SpanSet all;
    all.AddRect(r);
    SpanSet inner;
    inner.AddRect(RECT { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 });
    all.Subtract(inner);
    return all;
}

// Paints the pixels `area` picks from a logical rectangle with a brush, whatever the draw mode.
int BrushRect(HDC hdc, const RECT* rect, HBRUSH brush, SpanSet (*area)(const RECT&))
{
    const DeviceContext* dc = FindDc(hdc);
    const BrushObject* object = FindBrush(brush);
    if (!dc || !rect)
        return FALSE;
    // A null or unknown brush paints nothing yet counts as success; only a missing DC or rectangle
    // fails.
    if (!object)
        return TRUE;
    Painter painter(*dc);
    // The fixed R2_COPYPEN and false stand in for the DC's draw mode and background mode, which
    // PaintShape would follow.
    painter.Fill(area(dc->ToSurface(*rect)), Ink::FromBrush(*object, *dc, R2_COPYPEN, false));
    return TRUE;
}

} // namespace

// Packs the old position with x in the low word and y in the high word, cut to 16 bits each. A
// result of 0 can mean failure or an old position of (0, 0).
DWORD MoveTo(HDC dc, int x, int y)
{
    POINT old;
    if (!MoveToEx(dc, x, y, &old))
        return 0;
    return MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y));
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    // The old position is handed out before it is overwritten; a caller that does not want it
    // passes null.
    if (old)
        *old = dc->Attr().position;
    dc->Attr().position = POINT { x, y };
    return TRUE;
}

// Cuts and packs the position as MoveTo does, with the same double meaning of 0.
DWORD GetCurrentPosition(HDC hdc)
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return 0;
    const POINT p = dc->Attr().position;
    return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

BOOL LineTo(HDC hdc, int x, int y)
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    // The line starts at the current position and leaves out its last point. Lines then makes that
    // point the new position, so a following LineTo starts on the pixel this one left out.
    const POINT points[2] = { dc->Attr().position, POINT { x, y } };
    return Lines(hdc, points, 2, true);
}

BOOL Polyline(HDC dc, const POINT* points, int count) { return Lines(dc, points, count, false); }

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    // The points are mapped once, so that the fill and the outline work from identical surface
    // vertices.
    const std::vector<POINT> surface = ToSurface(*dc, points, count);
    SpanSet interior = PolygonFill(surface.data(), count, dc->Attr().polyFillMode);
    const PenObject* pen = SelectedPen(*dc);
    if (!pen) {
        PaintShape(*dc, interior, nullptr, nullptr);
        return TRUE;
    }
    PenStroke stroke(pen->style, PenWidth(*dc, *pen));
    stroke.Closed(surface.data(), count);
    // Gaps are removed along with dashes. In transparent mode the gaps of a styled outline
    // therefore show the old background, not the brush.
    interior.Subtract(stroke.Everything());
    PaintShape(*dc, interior, nullptr, &stroke);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    // Solid, inside-frame, wide and null pens go through FilledShape; only thin styled pens take
    // the branch below.
    const PenObject* pen = SelectedPen(*dc);
    // Styled one-pixel pens walk the frame so that their dashes run round it.
    if (pen && PenWidth(*dc, *pen) == 1 && pen->style != PS_SOLID && pen->style != PS_INSIDEFRAME) {
        const RECT r = dc->ToSurface(RECT { left, top, right, bottom });
        // A rectangle that is empty on the surface has no frame to walk, and the call still
        // succeeds.
        if (IsEmptyRect(r))
            return TRUE;
        // Right and bottom are exclusive, so the corners lie one pixel inside them: a box from 0
        // to 10 is walked through (0,0), (9,0), (9,9) and (0,9).
        const POINT corners[4] = { { r.left, r.top }, { r.right - 1, r.top }, { r.right - 1, r.bottom - 1 },
            { r.left, r.bottom - 1 } };
        PenStroke stroke(pen->style, 1);
        stroke.Closed(corners, 4);
        SpanSet interior;
        // One pixel is left off each side for the stroke, so a 10 x 10 box has an 8 x 8 interior.
        interior.AddRect(RECT { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 });
        PaintShape(*dc, interior, nullptr, &stroke);
        return TRUE;
    }
    return FilledShape(hdc, left, top, right, bottom, RectFill);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    return FilledShape(hdc, left, top, right, bottom, EllipseFill);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    Painter painter(*dc);
    const POINT p = dc->ToSurface(POINT { x, y });
    // The point is tested in surface coordinates against the area that may be painted; a clipped
    // pixel reports CLR_INVALID and stays unchanged.
    if (painter.IsEmpty() || !painter.Area().Contains(p))
        return CLR_INVALID;
    // The caller gets the resolved colour, which may differ from the one asked for.
    const COLORREF shown = dc->Resolve(color);
    painter.Fill(RECT { p.x, p.y, p.x + 1, p.y + 1 }, Ink::Solid(shown, R2_COPYPEN));
    return shown;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    Painter painter(*dc);
    const POINT p = dc->ToSurface(POINT { x, y });
    // At does not check its coordinates, so this test has to come before the read. It also means
    // that a clipped pixel cannot be read.
    if (painter.IsEmpty() || !painter.Area().Contains(p))
        return CLR_INVALID;
    return painter.Surface().At(p.x, p.y);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) { return BrushRect(dc, rect, brush, RectFill); }

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) { return BrushRect(dc, rect, brush, Frame); }

void InvertRect(HDC hdc, const RECT* rect)
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc || !rect)
        return;
    Painter painter(*dc);
    // R2_NOT inverts what is on the surface and ignores the ink, so the colour 0 has no effect. A
    // second call restores the pixels.
    painter.Fill(dc->ToSurface(*rect), Ink::Solid(0, R2_NOT));
}

void DrawFocusRect(HDC hdc, const RECT* rect)
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc || !rect)
        return;
    Painter painter(*dc);
    // XOR with white flips the chosen pixels, so drawing the same rectangle again removes it. The
    // pattern is anchored at the DC's origin, which makes both calls hit the same pixels.
    painter.Fill(Frame(dc->ToSurface(*rect)), Ink::Pattern(0xFFFFFF, kCheckerGaps, R2_XORPEN, dc->Origin()));
}
