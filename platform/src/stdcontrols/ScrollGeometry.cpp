/*
 * Lays out a bar once, in the constructor, and then answers questions about that layout. Span
 * hides the direction, so the arithmetic runs along one axis for both kinds of bar. The
 * constructor turns a position into a thumb offset and PositionAtOffset does the reverse, both
 * rounding to the nearest step.
 */
#include "stdcontrols/ScrollGeometry.h"

#include "platform/Controls.h"
#include "platform/Rects.h"

#include <algorithm>

namespace platform::controls {

void ScrollState::ClampPosition()
{
    // The limits may be given in reverse order, and std::clamp needs its lower bound first.
    position = std::clamp(position, std::min(minimum, maximum), std::max(minimum, maximum));
}

RECT ScrollGeometry::Span(int from, int to) const
{
    return m_vertical ? RECT { m_bar.left, from, m_bar.right, to } : RECT { from, m_bar.top, to, m_bar.bottom };
}

ScrollGeometry::ScrollGeometry(const RECT& bar, bool vertical, const ScrollState& state)
    : m_bar(bar)
    , m_vertical(vertical)
    , m_state(state)
{
    const int start = vertical ? bar.top : bar.left;
    const int end = vertical ? bar.bottom : bar.right;
    const int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    const int length = std::max(0, end - start);
    // On a short bar the arrows share the length: 20 long and 16 thick gives two arrows of 10 and
    // an empty track.
    const int arrow = std::min(thickness, length / 2);
    m_lineUp = Span(start, start + arrow);
    m_lineDown = Span(end - arrow, end);
    m_track = Span(start + arrow, end - arrow);
    m_thumbSize = thickness;
    const int trackLength = end - start - 2 * arrow;
    if (state.minimum == state.maximum || state.disabledArrows == ESB_DISABLE_BOTH
        || trackLength < m_thumbSize)
        return;
    int offset = 0;
    // While a drag offset is set the thumb is placed by it, and the position is ignored.
    if (state.dragOffset) {
        offset = std::clamp(*state.dragOffset, 0, Travel());
    } else {
        const long long span = static_cast<long long>(state.maximum) - state.minimum;
        const long long along = static_cast<long long>(state.position) - state.minimum;
        // With range 0 to 100, position 50 and travel 68 this is (3400 + 50) / 100 = 34. The span
        // can't be zero after the return above, and 64 bits keep wide ranges from overflowing.
        offset = static_cast<int>((along * Travel() + span / 2) / span);
        offset = std::clamp(offset, 0, Travel());
    }
    m_thumb = Span(start + arrow + offset, start + arrow + offset + m_thumbSize);
}

int ScrollGeometry::Travel() const
{
    const int trackLength = m_vertical ? m_track.bottom - m_track.top : m_track.right - m_track.left;
    return std::max(0, trackLength - m_thumbSize);
}

int ScrollGeometry::PositionAtOffset(int offset) const
{
    const int travel = Travel();
    if (travel <= 0)
        return m_state.minimum;
    offset = std::clamp(offset, 0, travel);
    const long long span = static_cast<long long>(m_state.maximum) - m_state.minimum;
    // Integer division drops the fraction, so half the travel is added first, or subtracted when
    // the range runs backwards.
    return m_state.minimum + static_cast<int>((offset * span + (span >= 0 ? travel / 2 : -(travel / 2))) / travel);
}

ScrollPart ScrollGeometry::HitTest(POINT point) const
{
    if (!PtInRect(&m_bar, point))
        return ScrollPart::None;
    if (PtInRect(&m_lineUp, point))
        return ScrollPart::LineUp;
    if (PtInRect(&m_lineDown, point))
        return ScrollPart::LineDown;
    // Without a thumb there is nothing to page around, so a press on the track hits nothing.
    if (IsRectEmpty(&m_thumb))
        return ScrollPart::None;
    if (PtInRect(&m_thumb, point))
        return ScrollPart::Thumb;
    return Along(point) < ThumbStart() ? ScrollPart::PageUp : ScrollPart::PageDown;
}

} // namespace platform::controls
