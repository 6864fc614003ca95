#pragma once
// The pixels one drawing call's pen puts down, split into the pen's dashes and the gaps between
// them (which an opaque background fills). The dash pattern runs on across the lines of one call.

#include "gdi/GdiObjects.h"
#include "gdi/SpanSet.h"

#include <vector>

namespace platform::gdi {

class PenStroke {
public:
    // `width` in device pixels; styles apply to one-pixel pens only.
    PenStroke(int style, int width);

    // Surface coordinates; the last point is left out.
    void Line(POINT from, POINT to);
    // A closed outline through the points.
    void Closed(const POINT* points, int count);

    [[nodiscard]] const SpanSet& Dashes() const { return m_dashes; }
    // The gap pixels no dash covers.
    [[nodiscard]] SpanSet Gaps() const;
    [[nodiscard]] SpanSet Everything() const;

private:
    void Plot(int x, int y);

    int m_width;
    std::vector<int> m_pattern; // alternating on and off lengths; empty for solid
    size_t m_segment = 0;
    int m_left = 0; // pixels left in the current segment
    SpanSet m_dashes;
    SpanSet m_gaps;
};

} // namespace platform::gdi
