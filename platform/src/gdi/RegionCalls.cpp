// Region objects and the clipping region of a DC.

#include "gdi/GdiState.h"
#include "gdi/Painter.h"
#include "gdi/Selection.h"

namespace {

using namespace platform::gdi;

Region* Find(HRGN region) { return FindRegion(region); }

// The DC's whole surface, in its device units: where clipping starts from.
Region WholeDevice(const DeviceContext& dc)
{
    // A DC without a surface yields an empty region. With the origin at (100, 50), surface bounds
    // of (0, 0, 640, 480) become (-100, -50, 540, 430).
    const Framebuffer* surface = dc.Surface();
    Region all(surface ? surface->Bounds() : RECT {});
    all.Offset(-dc.Origin().x, -dc.Origin().y);
    return all;
}

// Changes the DC's clipping region by `op` and returns the kind of the result.
template <class Op>
int ChangeClip(HDC hdc, Op op)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    // With no clip stored, one covering the whole surface is made first, to give `op` something to
    // work on. It stays in the DC afterwards.
    std::optional<Region>& clip = dc->Attr().clip;
    if (!clip)
        clip = WholeDevice(*dc);
    op(*clip);
    return RegionKind(*clip);
}

// A region given in device units as the spans of the DC's surface.
SpanSet SurfaceSpans(const DeviceContext& dc, const Region& region)
{
    // Adds the origin that WholeDevice takes away: regions are held in device units, while
    // painting needs surface coordinates.
    SpanSet spans;
    for (const RECT& r : region.Rects())
        spans.AddRect(OffsetBy(r, dc.Origin().x, dc.Origin().y));
    return spans;
}

BOOL FillRegionWith(HDC hdc, HRGN region, HBRUSH brush, bool invert)
{
    const DeviceContext* dc = FindDc(hdc);
    const Region* area = Find(region);
    // Inverting needs no brush, so a failed lookup matters only for a fill, the one case that
    // reads the pointer below.
    const auto* object = GdiState::Instance().FindAs<BrushObject>(brush.value);
    if (!dc || !area || (!invert && !object))
        return FALSE;
    Painter painter(*dc);
    // R2_NOT flips the destination and ignores the ink colour, so the 0 has no effect.
    painter.Fill(SurfaceSpans(*dc, *area),
        invert ? Ink::Solid(0, R2_NOT) : Ink::FromBrush(*object, *dc, R2_COPYPEN, false));
    return TRUE;
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Swapped edges are put in order first. Equal edges still give a handle, to an empty region.
    return HRGN(GdiState::Instance().Add(RegionObject { Region(Normalized(RECT { left, top, right, bottom })) }));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : HRGN {};
}

void SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    // The handle stays the same and only its contents are replaced; an unknown handle is ignored.
    if (Region* r = Find(region))
        *r = Region(Normalized(RECT { left, top, right, bottom }));
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    Region* out = Find(destination);
    const Region* a = Find(source1);
    const Region* b = Find(source2);
    // RGN_COPY does not read source2, so it may be null there.
    if (!out || !a || (mode != RGN_COPY && !b))
        return ERROR;
    // Working on a copy lets the destination be one of the sources: if it is also source2,
    // RGN_DIFF still subtracts its old contents. An unknown mode leaves the destination as it was.
    Region result = *a;
    switch (mode) {
    case RGN_AND:
        result.Intersect(*b);
        break;
    case RGN_OR:
        result.Union(*b);
        break;
    case RGN_XOR:
        result.Xor(*b);
        break;
    case RGN_DIFF:
        result.Subtract(*b);
        break;
    case RGN_COPY:
        break;
    default:
        return ERROR;
    }
    *out = std::move(result);
    return RegionKind(*out);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    Region* r = Find(region);
    if (!r)
        return ERROR;
    r->Offset(dx, dy);
    return RegionKind(*r);
}

int GetRgnBox(HRGN region, RECT* box)
{
    const Region* r = Find(region);
    // An empty region is no error: it gives an all-zero box and NULLREGION.
    if (!r || !box)
        return ERROR;
    *box = r->Bounds();
    return RegionKind(*r);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    const Region* r = Find(region);
    return r && r->Contains(POINT { x, y }) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    const Region* r = Find(region);
    // Normalized lets a rectangle with swapped edges match; Intersects would take it as empty.
    return r && rect && r->Intersects(Normalized(*rect)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    const Region* ra = Find(a);
    const Region* rb = Find(b);
    return ra && rb && *ra == *rb ? TRUE : FALSE;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) { return FillRegionWith(dc, region, brush, false); }

BOOL PaintRgn(HDC hdc, HRGN region)
{
    const DeviceContext* dc = FindDc(hdc);
    return dc ? FillRegionWith(hdc, region, dc->Attr().brush, false) : FALSE;
}

BOOL InvertRgn(HDC dc, HRGN region) { return FillRegionWith(dc, region, {}, true); }

int SelectClipRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    if (!region) {
        // A null handle removes the clipping region, whereas an unknown one fails below and leaves
        // it alone.
        dc->Attr().clip.reset();
        return SIMPLEREGION;
    }
    const Region* r = Find(region);
    if (!r)
        return ERROR;
    // The DC gets its own copy, so later changes to the region object do not alter the clipping.
    dc->Attr().clip = *r;
    return RegionKind(*r);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    // This goes from logical to surface coordinates; the origin is then taken off again because
    // the clip is kept in device units.
    const RECT r = dc->ToSurface(RECT { left, top, right, bottom });
    const POINT origin = dc->Origin();
    return ChangeClip(hdc, [&](Region& clip) { clip.Intersect(OffsetBy(r, -origin.x, -origin.y)); });
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    const RECT r = dc->ToSurface(RECT { left, top, right, bottom });
    const POINT origin = dc->Origin();
    return ChangeClip(hdc, [&](Region& clip) { clip.Subtract(OffsetBy(r, -origin.x, -origin.y)); });
}

int OffsetClipRgn(HDC hdc, int dx, int dy)
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    // The factor puts the direction back, so this counts on ScaleX and ScaleY giving lengths
    // without a sign.
    const int ddx = dc->ScaleX(dx) * (dx < 0 ? -1 : 1);
    const int ddy = dc->ScaleY(dy) * (dy < 0 ? -1 : 1);
    return ChangeClip(hdc, [&](Region& clip) { clip.Offset(ddx, ddy); });
}

int GetClipBox(HDC hdc, RECT* box)
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc || !box)
        return ERROR;
    // The drawable area is in surface coordinates, so its box goes to device units first and then
    // to logical ones.
    Region area = dc->DrawableArea();
    area.Offset(-dc->Origin().x, -dc->Origin().y);
    const RECT b = area.Bounds();
    // The corners are converted one by one; a mapping that flips an axis swaps them, hence
    // Normalized.
    const POINT a = dc->ToLogical(POINT { b.left, b.top });
    const POINT c = dc->ToLogical(POINT { b.right, b.bottom });
    *box = Normalized(RECT { a.x, a.y, c.x, c.y });
    return RegionKind(area);
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    const DeviceContext* dc = FindDc(hdc);
    // The point must be in surface coordinates to be compared with the drawable area.
    return dc && dc->DrawableArea().Contains(dc->ToSurface(POINT { x, y })) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect)
{
    const DeviceContext* dc = FindDc(hdc);
    return dc && rect && dc->DrawableArea().Intersects(dc->ToSurface(*rect)) ? TRUE : FALSE;
}
