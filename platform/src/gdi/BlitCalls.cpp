// PatBlt, BitBlt and StretchBlt between DCs.

#include "gdi/Blit.h"
#include "gdi/GdiState.h"
#include "gdi/RasterOps.h"
#include "platform/Bitmaps.h"

namespace {

using namespace platform::gdi;

BOOL Stretch(HDC hdest, int x, int y, int width, int height, HDC hsource, int srcX, int srcY, int srcWidth,
    int srcHeight, DWORD rop)
{
    const DeviceContext* dest = FindDc(hdest);
    if (!dest)
        return FALSE;
    const SurfaceArea to = ToSurfaceArea(*dest, x, y, width, height);
    // An operation that reads no source skips the lookup of hsource, so PatBlt can pass a null
    // handle and zero extents.
    if (!RopUsesSource(RopIndex(rop))) {
        Blit(*dest, to.rect, nullptr, rop);
        return TRUE;
    }
    const DeviceContext* source = FindDc(hsource);
    if (!source || !source->Surface())
        return FALSE;
    // The source rectangle goes through its own DC's mapping, which may differ from the
    // destination's.
    const SurfaceArea from = ToSurfaceArea(*source, srcX, srcY, srcWidth, srcHeight);
    if (IsEmptyRect(from.rect))
        return TRUE;
    // Mirroring is needed only when exactly one side is flipped: negative widths on both sides
    // cancel out.
    const BlitSource blitSource { source->Surface(), source->Attr().bkColor, from.rect, from.flippedX != to.flippedX,
        from.flippedY != to.flippedY };
    Blit(*dest, to.rect, &blitSource, rop);
    return TRUE;
}

} // namespace

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    // There is no source DC here, so an operation such as SRCCOPY is refused, while PATCOPY
    // passes.
    if (RopUsesSource(RopIndex(rop)))
        return FALSE;
    return Stretch(dc, x, y, width, height, {}, 0, 0, 0, 0, rop);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, DWORD rop)
{
    // Equal logical extents can still stretch when the two DCs map them to different pixel sizes.
    return Stretch(dest, x, y, width, height, source, srcX, srcY, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth,
    int srcHeight, DWORD rop)
{
    return Stretch(dest, x, y, width, height, source, srcX, srcY, srcWidth, srcHeight, rop);
}
