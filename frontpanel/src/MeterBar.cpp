/*
 * Works out where a bar's segments lie and which of them are lit, without drawing anything. The
 * constructor fixes sizes, pitch and colour zones; SetValue then turns an input into a level and
 * returns the range that changed, which SegmentsRect can turn into an area and ColourIndex into a
 * picture per segment. Segments count from 1, from the bottom of a vertical bar or the left of a
 * horizontal one.
 */
#include "MeterBar.h"

#include "platform/Bitmaps.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

SIZE FirstBitmapSize(const HBITMAP* bitmaps)
{
    BITMAP info {};
    if (!bitmaps || !bitmaps[0] || !GetObject(bitmaps[0], sizeof info, &info))
        return { 0, 0 };
    return { info.bmWidth, info.bmHeight };
}

constexpr int kPeakWeight = 30;
constexpr int kPeakDivisor = 31;
constexpr int kZones = 3;

} // namespace

MeterBar::MeterBar(const RECT& rect, bool vertical, const MeterBarLook& look)
    : m_rect(rect)
    , m_vertical(vertical)
    , m_maxInput(look.maxInput ? look.maxInput : 1)
    , m_peakHold(look.peakHold)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (look.bitmaps) {
        const SIZE size = FirstBitmapSize(look.bitmaps);
        m_segmentWidth = size.cx;
        m_segmentHeight = size.cy;
        m_pitch = vertical ? m_segmentHeight + look.gapB : m_segmentWidth + look.gapA;
    } else if (vertical && look.segments > 0) {
        m_segmentWidth = width - look.gapA;
        m_pitch = height / look.segments;
        m_segmentHeight = m_pitch - look.gapB;
    }
    m_across = vertical ? (width - m_segmentWidth) / 2 : (height - m_segmentHeight) / 2;
    m_count = look.segments;
    if (m_count == 0 && m_pitch > 0)
        m_count = (vertical ? height : width) / m_pitch;
    // Left-over segments go to green first, then yellow: 8 segments split into 3 green, 3 yellow
    // and 2 red.
    m_green = m_yellow = m_red = m_count / kZones;
    const int rest = m_count % kZones;
    if (rest >= 1)
        ++m_green;
    if (rest == 2)
        ++m_yellow;
    if (look.green && look.yellow) {
        m_green = look.green;
        m_yellow = look.yellow;
        m_red = m_count - m_green - m_yellow;
    }
}

MeterBar::Change MeterBar::SetValue(int16_t value)
{
    Change change;
    // 16-bit arithmetic, as the meter always did it.
    int16_t lit = static_cast<int16_t>(static_cast<int16_t>(value * m_count) / m_maxInput);
    // Here high stays 0, which means nothing to repaint unless the peak moves below.
    if (lit == m_level) {
        change.low = m_level;
    } else {
        lit = std::min<int16_t>(lit, static_cast<int16_t>(m_count));
        change.low = std::min<int>(lit, m_level);
        change.high = std::max<int>(lit, m_level);
        m_level = lit;
    }
    if (m_peakHold) {
        // The peak sinks by a weighted average: 10 over level 0 gives (300 + 5 + 0) / 31 = 9,
        // while over level 5 it gives 310 / 31 = 10 and holds.
        const int peak = m_level >= m_peak ? m_level : (kPeakWeight * m_peak + m_peak / 2 + m_level) / kPeakDivisor;
        // A peak that stays where it is asks for no repaint.
        if (peak != m_peak)
            change.high = std::max({ change.high, peak, m_peak });
        m_peak = peak;
    }
    return change;
}

void MeterBar::Reset()
{
    m_level = 0;
    m_peak = 0;
}

RECT MeterBar::SegmentRect(int n) const
{
    RECT r;
    if (m_vertical) {
        r.left = m_rect.left + m_across;
        // Counted from the bottom: of 10 segments at pitch 6, segment 1 lies 54 down and segment
        // 10 at 0.
        r.top = m_rect.top + (m_count - n) * m_pitch;
    } else {
        r.left = m_rect.left + (n - 1) * m_pitch;
        r.top = m_rect.top + m_across;
    }
    r.right = r.left + m_segmentWidth;
    r.bottom = r.top + m_segmentHeight;
    return r;
}

RECT MeterBar::SegmentsRect(int low, int high) const
{
    // A dark bar has level 0, which has no segment, so segment 1 stands in for it.
    const RECT a = SegmentRect(std::max(low, 1));
    const RECT b = SegmentRect(std::max(high, 1));
    RECT r { std::min(a.left, b.left) - 1, std::min(a.top, b.top) - 1, std::max(a.right, b.right) + 1,
        std::max(a.bottom, b.bottom) + 1 };
    return r;
}

int MeterBar::ColourIndex(int n) const
{
    int index = n <= m_green ? 2 : n <= m_green + m_yellow ? 1 : 0;
    if (n <= m_level || (m_peakHold && n == m_peak))
        index += 4;
    return index;
}
