#pragma once
// Built on the stack for one drawing call: works out once where the DC may draw, then puts spans,
// rectangles and single pixels on its surface inside that area, marking what changed.

#include "gdi/DeviceContext.h"
#include "gdi/Ink.h"
#include "gdi/SpanSet.h"

namespace platform::gdi {

class Painter {
public:
    explicit Painter(const DeviceContext& dc);

    // True when nothing can be drawn (an information context, or clipped away).
    [[nodiscard]] bool IsEmpty() const { return m_surface == nullptr || m_area.IsEmpty(); }
    [[nodiscard]] Framebuffer& Surface() { return *m_surface; }
    [[nodiscard]] const Region& Area() const { return m_area; }

    // All in surface coordinates.
    void Fill(const SpanSet& spans, const Ink& ink);
    void Fill(const RECT& rect, const Ink& ink);
    // Calls `fn(x, y)` for each drawable pixel of `rect`, row by row, and marks the rectangle changed.
    template <class Fn>
    void ForEachPixel(const RECT& rect, Fn fn)
    {
        if (IsEmpty())
            return;
        for (const RECT& clip : m_area.Rects()) {
            const RECT r = Intersection(clip, rect);
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    fn(x, y);
            m_surface->MarkDirty(r);
        }
    }

private:
    void FillRow(int y, int left, int right, const Ink& ink);

    Framebuffer* m_surface;
    Region m_area;
};

} // namespace platform::gdi
