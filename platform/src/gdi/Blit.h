#pragma once
// The one engine behind PatBlt, BitBlt, StretchBlt and the DIB blits: each destination pixel takes
// the ternary raster operation of the brush pattern, the nearest source pixel and itself.

#include "gdi/DeviceContext.h"

namespace platform::gdi {

struct BlitSource {
    const Framebuffer* pixels = nullptr;
    // The source's colour that becomes white on a monochrome destination.
    COLORREF bkColor = 0xFFFFFF;
    // Surface coordinates, ordered; mirrored relative to the destination when the flags say so.
    RECT area {};
    bool mirrorX = false;
    bool mirrorY = false;
};

// `destArea` in the destination's surface coordinates, ordered. `source` may be null when the
// operation does not read one.
void Blit(const DeviceContext& dest, const RECT& destArea, const BlitSource* source, DWORD rop);

// A logical rectangle given by corner and signed extents, as surface coordinates plus whether it
// runs right to left or bottom to top.
struct SurfaceArea {
    RECT rect;
    bool flippedX;
    bool flippedY;
};
[[nodiscard]] SurfaceArea ToSurfaceArea(const DeviceContext& dc, int x, int y, int width, int height);

} // namespace platform::gdi
