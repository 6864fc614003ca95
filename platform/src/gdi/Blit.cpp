/*
 * Combines pattern, source and destination pixels one at a time through a ternary raster operation
 * and writes the result to the destination's surface. ToSurfaceArea turns a logical rectangle into
 * an ordered surface one and reports its flips, which a caller can pass on as the mirror flags of
 * BlitSource. Blit then works in surface coordinates, and ConvertSource bridges monochrome and
 * colour surfaces before Rop3 gets the source value.
 */
#include "gdi/Blit.h"

#include "gdi/GdiState.h"
#include "gdi/Ink.h"
#include "gdi/Painter.h"
#include "gdi/RasterOps.h"

#include <optional>

namespace platform::gdi {

namespace {

// The source pixel as the destination sees it.
uint32_t ConvertSource(uint32_t pixel, bool sourceMono, bool destMono, const BlitSource& source,
    const DeviceContext& dest)
{
    // A nonzero source pixel takes the destination's background colour and a zero one its text
    // colour.
    if (sourceMono && !destMono)
        return pixel ? dest.Resolve(dest.Attr().bkColor) : dest.Resolve(dest.Attr().textColor);
    if (!sourceMono && destMono)
        return pixel == (source.bkColor & kColorBits) ? 0xFFFFFF : 0;
    return pixel;
}

} // namespace

SurfaceArea ToSurfaceArea(const DeviceContext& dc, int x, int y, int width, int height)
{
    const POINT a = dc.ToSurface(POINT { x, y });
    const POINT b = dc.ToSurface(POINT { x + width, y + height });
    // The flips come from the corners before ordering: in MM_TEXT, x 20 with width -10 on a DC at
    // origin 0 gives a.x 20 and b.x 10, so the rectangle runs from 10 to 20 and flippedX is true.
    return SurfaceArea { Normalized(RECT { a.x, a.y, b.x, b.y }), b.x < a.x, b.y < a.y };
}

void Blit(const DeviceContext& dest, const RECT& destArea, const BlitSource* source, DWORD rop)
{
    const uint8_t index = RopIndex(rop);
    const bool usesSource = RopUsesSource(index);
    if (usesSource && (!source || !source->pixels))
        return;
    Painter painter(dest);
    // An empty area has to leave here, because its width and height are divisors below.
    if (painter.IsEmpty() || IsEmptyRect(destArea))
        return;
    Framebuffer& target = painter.Surface();
    const bool destMono = target.Monochrome();

    Ink pattern = Ink::Solid(0, R2_COPYPEN);
    if (RopUsesPattern(index))
        if (const auto* brush = GdiState::Instance().FindAs<BrushObject>(dest.Attr().brush.value);
            brush && brush->style != BS_NULL)
            pattern = Ink::FromBrush(*brush, dest, R2_COPYPEN, false);

    // A source on the destination's own surface is read before anything is written (scrolling).
    std::optional<Framebuffer> snapshot;
    const Framebuffer* from = usesSource ? source->pixels : nullptr;
    if (from == &target)
        from = &snapshot.emplace(target);

    const int destWidth = destArea.right - destArea.left;
    const int destHeight = destArea.bottom - destArea.top;
    painter.ForEachPixel(destArea, [&](int x, int y) {
        uint32_t s = 0;
        if (from) {
            const RECT& area = source->area;
            const int srcWidth = area.right - area.left;
            const int srcHeight = area.bottom - area.top;
            // Widening 2 source pixels to 4 maps offsets 0, 1, 2, 3 to 0, 0, 1, 1; mirrored, they
            // read 1, 1, 0, 0.
            int sx = static_cast<int>(static_cast<long long>(x - destArea.left) * srcWidth / destWidth);
            int sy = static_cast<int>(static_cast<long long>(y - destArea.top) * srcHeight / destHeight);
            if (source->mirrorX)
                sx = srcWidth - 1 - sx;
            if (source->mirrorY)
                sy = srcHeight - 1 - sy;
            sx += area.left;
            sy += area.top;
            // A destination pixel whose source lies outside the source surface keeps its value.
            if (!RectContains(from->Bounds(), sx, sy))
                return;
            s = ConvertSource(from->At(sx, sy), from->Monochrome(), destMono, *source, dest);
        }
        COLORREF p = 0;
        (void)pattern.PatternAt(x, y, p);
        target.Set(x, y, Rop3(index, p, s, target.At(x, y)));
    });
}

} // namespace platform::gdi
