/*
 * Applies an ink to spans or a rectangle, limited to the surface and drawable area taken from the
 * DC at construction. Pixels are read, combined and written back in place, and the touched parts
 * are marked dirty.
 */
#include "gdi/Painter.h"

#include <algorithm>

namespace platform::gdi {

Painter::Painter(const DeviceContext& dc)
    : m_surface(dc.Surface())
    , m_area(dc.DrawableArea())
{
}

void Painter::FillRow(int y, int left, int right, const Ink& ink)
{
    uint32_t* row = m_surface->Row(y);
    for (const RECT& clip : m_area.Rects()) {
        if (y < clip.top || y >= clip.bottom)
            continue;
        const int from = std::max(left, clip.left);
        const int to = std::min(right, clip.right);
        for (int x = from; x < to; ++x)
            row[x] = ink.Apply(x, y, row[x]);
        // A span that misses this clip rectangle has from >= to and marks nothing.
        if (from < to)
            m_surface->MarkDirty(RECT { from, y, to, y + 1 });
    }
}

void Painter::Fill(const SpanSet& spans, const Ink& ink)
{
    if (IsEmpty() || ink.IsNull())
        return;
    // Rows outside the area are skipped here because FillRow fetches the row before testing any
    // clip rectangle.
    const RECT box = m_area.Bounds();
    for (const auto& [y, row] : spans.Rows()) {
        if (y < box.top || y >= box.bottom)
            continue;
        for (const SpanSet::Span& s : row)
            FillRow(y, s.left, s.right, ink);
    }
}

void Painter::Fill(const RECT& rect, const Ink& ink)
{
    if (IsEmpty() || ink.IsNull())
        return;
    ForEachPixel(rect, [&](int x, int y) { m_surface->Set(x, y, ink.Apply(x, y, m_surface->At(x, y))); });
}

} // namespace platform::gdi
