/*
 * Computes which pixels ellipses, polygons and borders cover, returning each as a SpanSet. The two
 * fills go row by row through the pixel centres at y + 0.5 and pass runs to SpanSet::Add, which
 * ignores empty ones. Border takes a finished fill and peels layers off it with Erode.
 */
#include "gdi/Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::gdi {

namespace {

SpanSet Erode(const SpanSet& fill)
{
    // Keeps a pixel only if its four neighbours are in `fill`. Runs are merged, so both end pixels
    // of a run lack a neighbour and are skipped untested. A 5 by 5 square becomes 3 by 3.
    SpanSet inner;
    for (const auto& [y, spans] : fill.Rows())
        for (const SpanSet::Span& s : spans)
            for (int x = s.left + 1; x < s.right - 1; ++x)
                if (fill.Contains(x, y - 1) && fill.Contains(x, y + 1))
                    inner.Add(y, x, x + 1);
    return inner;
}

} // namespace

SpanSet EllipseFill(const RECT& box)
{
    SpanSet fill;
    const double rx = (box.right - box.left) / 2.0;
    const double ry = (box.bottom - box.top) / 2.0;
    if (rx <= 0 || ry <= 0)
        return fill;
    const double cx = box.left + rx;
    const double cy = box.top + ry;
    for (int y = box.top; y < box.bottom; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1.0)
            continue;
        // For a 4 by 4 box at (0, 0), row 0 has half = 1.32 and takes pixels 1 and 2; row 1 has
        // half = 1.94 and takes 0 to 3.
        const double half = rx * std::sqrt(1.0 - dy * dy);
        const int left = static_cast<int>(std::ceil(cx - half - 0.5));
        const int right = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
        fill.Add(y, std::max(left, static_cast<int>(box.left)), std::min(right, static_cast<int>(box.right)));
    }
    return fill;
}

SpanSet PolygonFill(const POINT* points, int count, int fillMode)
{
    SpanSet fill;
    if (count < 3)
        return fill;
    int top = points[0].y;
    int bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    struct Crossing {
        double x;
        int direction;
    };
    std::vector<Crossing> crossings;
    for (int y = top; y < bottom; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const POINT a = points[i];
            const POINT b = points[(i + 1) % count];
            // Corners have whole coordinates and yc ends in .5, so a scan line never passes
            // through a corner.
            if (a.y == b.y || yc < std::min(a.y, b.y) || yc >= std::max(a.y, b.y))
                continue;
            const double x = a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
            crossings.push_back(Crossing { x, b.y > a.y ? 1 : -1 });
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
        int winding = 0;
        for (size_t k = 0; k + 1 < crossings.size(); ++k) {
            winding += crossings[k].direction;
            const bool inside = fillMode == WINDING ? winding != 0 : (k % 2) == 0;
            if (!inside)
                continue;
            // Rounding both sides alike takes a centre on the left edge and leaves out one on the
            // right: crossings at 0 and 3.5 give pixels 0 to 2.
            const int left = static_cast<int>(std::ceil(crossings[k].x - 0.5));
            const int right = static_cast<int>(std::ceil(crossings[k + 1].x - 0.5));
            fill.Add(y, left, right);
        }
    }
    return fill;
}

SpanSet Border(const SpanSet& fill, int width)
{
    SpanSet inner = fill;
    // Each round peels one pixel; if nothing is left, the border is the whole fill.
    for (int i = 0; i < width && !inner.IsEmpty(); ++i)
        inner = Erode(inner);
    SpanSet border = fill;
    border.Subtract(inner);
    return border;
}

} // namespace platform::gdi
