#pragma once
// The pixels of lines, ellipses and polygons in surface coordinates. Lines follow Bresenham's
// algorithm and leave out their last point; filled shapes take the pixels whose centres are inside.

#include "gdi/SpanSet.h"
#include "platform/Gdi.h"

#include <cstdlib>

namespace platform::gdi {

// Calls fn(x, y) for each pixel from `from` towards `to`, leaving `to` out.
template <class Fn>
void WalkLine(POINT from, POINT to, Fn fn)
{
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    int x = from.x;
    int y = from.y;
    while (x != to.x || y != to.y) {
        fn(x, y);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

[[nodiscard]] SpanSet EllipseFill(const RECT& box);
// `fillMode` ALTERNATE or WINDING.
[[nodiscard]] SpanSet PolygonFill(const POINT* points, int count, int fillMode);
// The pixels of `fill` within `width` pixels of its edge (4-connected).
[[nodiscard]] SpanSet Border(const SpanSet& fill, int width);

} // namespace platform::gdi
