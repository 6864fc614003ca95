/*
 * Draws a level meter as a row of segments in three colour zones, with an optional peak mark.
 * Build() fixes the geometry and must come before the other calls; SetValue() turns an input into
 * a level and reports which segments to repaint, and Paint() draws those meeting the given area.
 * The vertical and horizontal bars supply only the layout: how many segments fit and where each
 * one lies. Segments are numbered from 1, so a level or peak of 0 lights nothing.
 */
#include "sequencer/app/mixer/MeterBar.h"

#include "platform/Bitmaps.h"
#include "platform/Gdi.h"
#include "platform/Painting.h"

#include <algorithm>

namespace {

// The brush look's segment runs this many pixels along the bar and fills it across.
constexpr int kBrushSegmentLength = 8;

// Right and bottom edges are exclusive, so rectangles that merely touch do not meet.
bool Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

void MeterBar::Build(const RECT& client, const HBITMAP* bitmaps, int16_t maxInput)
{
    m_rect = client;
    // Only the pointer is kept, so the bitmap array must live as long as the meter uses it. Null
    // selects the brush look.
    m_bitmaps = bitmaps;
    m_maxInput = maxInput;
    m_level = m_peak = 0;
    m_peakHold = 1;
    BITMAP info {};
    if (bitmaps && GetObject(bitmaps[0], sizeof info, &info)) {
        m_segmentWidth = info.bmWidth;
        m_segmentHeight = info.bmHeight;
    } else {
        m_segmentWidth = m_segmentHeight = kBrushSegmentLength;
    }
    // The segment size has to be set by now, because FitSegments() divides by it and also narrows
    // m_rect to centre the segments.
    m_count = FitSegments();
    // Left-over segments go to the lower zones first: 20 segments split into 7, 7 and 6.
    const int16_t third = static_cast<int16_t>(m_count / 3);
    const int16_t rest = static_cast<int16_t>(m_count % 3);
    m_zones[0] = static_cast<int16_t>(third + (rest >= 1 ? 1 : 0));
    m_zones[1] = static_cast<int16_t>(third + (rest == 2 ? 1 : 0));
    m_zones[2] = third;
}

bool MeterBar::SetValue(int16_t value, int& low, int& high)
{
    // 16-bit arithmetic as the meter always did; a meter without a range is full for any value.
    int16_t scaled = m_maxInput > 0 ? static_cast<int16_t>(static_cast<int16_t>(value * m_count) / m_maxInput)
                                    : static_cast<int16_t>(value > 0 ? m_count : 0);
    if (scaled == m_level) {
        low = m_level;
        // A high of 0 means that nothing needs repainting, unless the peak below raises it.
        high = 0;
    } else {
        scaled = std::clamp<int16_t>(scaled, 0, m_count);
        low = std::min(scaled, m_level);
        high = std::max(scaled, m_level);
        m_level = scaled;
    }
    if (m_peakHold) {
        // A peak falls only while the level is below half of it. From peak 10, level 0 gives 205 /
        // 21 = 9, but level 5 gives 210 / 21 = 10 and the peak holds.
        const int16_t peak = m_level >= m_peak
            ? m_level
            : static_cast<int16_t>((20 * m_peak + m_peak / 2 + m_level) / 21);
        // Takes in the old peak as well, so that the segment it leaves is repainted.
        high = std::max(m_peak, peak);
        m_peak = peak;
    }
    return high != 0;
}

int MeterBar::ColourIndex(int n, bool disabled) const
{
    if (disabled)
        return kVuDisabled;
    const int zone = n <= m_zones[0] ? kVuGreenOff : n <= m_zones[0] + m_zones[1] ? kVuYellowOff : kVuRedOff;
    const bool lit = n <= m_level || (m_peakHold && n == m_peak);
    // Relies on each lit bitmap lying kVuLit places after its unlit one in the array.
    return zone + (lit ? kVuLit : 0);
}

void MeterBar::Paint(HDC dc, const RECT& area, bool disabled) const
{
    const HDC memory = m_bitmaps ? CreateCompatibleDC(dc) : HDC();
    const HGDIOBJ original = memory ? SelectObject(memory, m_bitmaps[0]) : HGDIOBJ();
    // No index is -1, so the first segment drawn always selects its bitmap. Later ones select
    // again only when the colour changes.
    int selected = -1;
    for (int n = 1; n <= m_count; ++n) {
        RECT segment;
        SegmentRect(n, segment);
        if (!Meets(segment, area))
            continue;
        if (!memory) {
            const bool lit = n <= m_level || (m_peakHold && n == m_peak);
            FillRect(dc, &segment, HBRUSH(GetStockObject(lit ? WHITE_BRUSH : BLACK_BRUSH)));
            continue;
        }
        const int index = ColourIndex(n, disabled);
        if (index != selected) {
            SelectObject(memory, m_bitmaps[index]);
            selected = index;
        }
        BitBlt(dc, segment.left, segment.top, m_segmentWidth, m_segmentHeight, memory, 0, 0, SRCCOPY);
    }
    if (memory) {
        // The original bitmap goes back in before the DC is deleted, so that none of the meter's
        // bitmaps is still selected in it.
        SelectObject(memory, original);
        DeleteDC(memory);
    }
}

int16_t VerticalMeterBar::FitSegments()
{
    const int inset = (m_rect.right - m_rect.left - m_segmentWidth) / 2;
    m_rect.left += inset;
    m_rect.right -= inset;
    return static_cast<int16_t>(m_segmentHeight > 0 ? (m_rect.bottom - m_rect.top) / m_segmentHeight : 0);
}

void VerticalMeterBar::SegmentRect(int n, RECT& out) const
{
    out.left = m_rect.left;
    out.right = m_rect.right;
    // Segment 1 is the lowest. With 10 segments of 6 pixels it starts 54 below the top and segment
    // 10 at the top, so pixels left over stay at the bottom.
    out.top = m_rect.top + m_segmentHeight * (m_count - n);
    out.bottom = out.top + m_segmentHeight;
}

// Expects first to be no greater than last. The higher number lies further up, so last gives the
// top edge and first the bottom.
void VerticalMeterBar::RangeRect(int first, int last, RECT& out) const
{
    RECT bottom;
    SegmentRect(first, bottom);
    SegmentRect(last, out);
    out.bottom = bottom.bottom;
}

int16_t HorizontalMeterBar::FitSegments()
{
    const int inset = (m_rect.bottom - m_rect.top - m_segmentHeight) / 2;
    m_rect.top += inset;
    m_rect.bottom -= inset;
    return static_cast<int16_t>(m_segmentWidth > 0 ? (m_rect.right - m_rect.left) / m_segmentWidth : 0);
}

void HorizontalMeterBar::SegmentRect(int n, RECT& out) const
{
    out.top = m_rect.top;
    out.bottom = m_rect.bottom;
    // Counts from the left edge, so pixels left over stay at the right end.
    out.left = m_rect.left + m_segmentWidth * (n - 1);
    out.right = out.left + m_segmentWidth;
}

void HorizontalMeterBar::RangeRect(int first, int last, RECT& out) const
{
    RECT right;
    SegmentRect(last, right);
    SegmentRect(first, out);
    out.right = right.right;
}
