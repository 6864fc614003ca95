/*
 * Turns lines and outlines into two pixel sets, dashes and gaps. Line and Closed walk the pixels
 * in drawing order and hand each to Plot, which advances the pattern position kept in the object.
 * A new stroke therefore needs a new object to begin with a full dash.
 */
#include "gdi/PenStroke.h"

#include "gdi/Shapes.h"

namespace platform::gdi {

PenStroke::PenStroke(int style, int width)
    : m_width(width < 1 ? 1 : width)
{
    if (m_width == 1) {
        switch (style) {
        case PS_DASH:
            m_pattern = { 18, 6 };
            break;
        case PS_DOT:
            m_pattern = { 3, 3 };
            break;
        case PS_DASHDOT:
            m_pattern = { 9, 6, 3, 6 };
            break;
        case PS_DASHDOTDOT:
            m_pattern = { 9, 3, 3, 3, 3, 3 };
            break;
        default:
            break;
        }
    }
    if (!m_pattern.empty())
        m_left = m_pattern[0];
}

void PenStroke::Plot(int x, int y)
{
    bool on = true;
    if (!m_pattern.empty()) {
        // Even segments are dashes. With { 18, 6 }, 18 pixels go to m_dashes, the next 6 to
        // m_gaps, then the index wraps to 0.
        on = (m_segment % 2) == 0;
        if (--m_left == 0) {
            m_segment = (m_segment + 1) % m_pattern.size();
            m_left = m_pattern[m_segment];
        }
    }
    const int left = x - m_width / 2;
    const int top = y - m_width / 2;
    (on ? m_dashes : m_gaps).AddRect(RECT { left, top, left + m_width, top + m_width });
}

void PenStroke::Line(POINT from, POINT to)
{
    WalkLine(from, to, [this](int x, int y) { Plot(x, y); });
}

void PenStroke::Closed(const POINT* points, int count)
{
    for (int i = 0; i < count; ++i)
        Line(points[i], points[(i + 1) % count]);
    // Line leaves out its end, so a lone point would otherwise draw nothing.
    if (count == 1)
        Plot(points[0].x, points[0].y);
}

SpanSet PenStroke::Gaps() const
{
    SpanSet gaps = m_gaps;
    // A stroke that crosses itself can put a pixel in both sets; the dash wins.
    gaps.Subtract(m_dashes);
    return gaps;
}

SpanSet PenStroke::Everything() const
{
    SpanSet all = m_dashes;
    all.Add(m_gaps);
    return all;
}

} // namespace platform::gdi
