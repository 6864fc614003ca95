#pragma once
// One bar of an LED meter: its segments' places and zones, the level lit, and the peak segment
// that sinks slowly after the level drops.

#include "platform/Gdi.h"

#include <cstdint>

struct MeterBarLook {
    const HBITMAP* bitmaps = nullptr; // 0 red, 1 yellow, 2 green unlit; +4 lit; null for drawn segments
    int16_t maxInput = 1;
    int segments = 0; // 0: as many as fit
    int gapA = 0;
    int gapB = 0;
    int green = 0; // 0: automatic
    int yellow = 0;
    bool peakHold = false;
};

class MeterBar {
public:
    MeterBar(const RECT& rect, bool vertical, const MeterBarLook& look);

    // The segments to repaint after a new value, 1-based; high 0 when nothing changed.
    struct Change {
        int low = 0;
        int high = 0;
    };
    Change SetValue(int16_t value);
    void Reset();

    // The rectangle of segments `low` to `high`, with a pixel's margin.
    RECT SegmentsRect(int low, int high) const;
    RECT SegmentRect(int n) const;
    // The bitmap table's index of segment n: 0 red, 1 yellow, 2 green; +4 lit.
    int ColourIndex(int n) const;
    bool IsLit(int n) const { return ColourIndex(n) >= 4; }

    int SegmentCount() const { return m_count; }
    int Level() const { return m_level; }
    int Peak() const { return m_peak; }
    int Green() const { return m_green; }
    int Yellow() const { return m_yellow; }
    int Red() const { return m_red; }
    const RECT& Rect() const { return m_rect; }
    int SegmentWidth() const { return m_segmentWidth; }
    int SegmentHeight() const { return m_segmentHeight; }

private:
    RECT m_rect;
    bool m_vertical;
    int m_segmentWidth = 0;
    int m_segmentHeight = 0;
    int m_across = 0; // offset of the segments across the bar
    int m_pitch = 0; // along the bar
    int m_count = 0;
    int m_green = 0;
    int m_yellow = 0;
    int m_red = 0;
    int16_t m_maxInput;
    int m_level = 0;
    bool m_peakHold;
    int m_peak = 0;
};
