#pragma once
// One bar of LED segments in a meter: lit from the bottom (or the left) up to a level, with a peak
// segment that falls slowly towards the level. Green segments come first, then yellow, then red.

#include "platform/Types.h"

#include <cstdint>

// Colour indexes of the meter's bitmap table.
inline constexpr int kVuRedOff = 0;
inline constexpr int kVuYellowOff = 1;
inline constexpr int kVuGreenOff = 2;
inline constexpr int kVuLit = 4; // added to the zone's index
inline constexpr int kVuDisabled = 8;
inline constexpr int kVuBitmapCount = 9;

class MeterBar {
public:
    virtual ~MeterBar() = default;

    // Fits segments of the first bitmap's size (or the brush look's) into the client rectangle.
    void Build(const RECT& client, const HBITMAP* bitmaps, int16_t maxInput);

    // Segment n of 1..count; RangeRect spans segments first to last.
    virtual void SegmentRect(int n, RECT& out) const = 0;
    virtual void RangeRect(int first, int last, RECT& out) const = 0;

    // A new input value; true with the segment range to repaint when something changed.
    bool SetValue(int16_t value, int& low, int& high);
    void Reset() { m_level = m_peak = 0; }
    [[nodiscard]] int ColourIndex(int n, bool disabled) const;
    void Paint(HDC dc, const RECT& area, bool disabled) const;

    [[nodiscard]] int16_t Count() const { return m_count; }
    [[nodiscard]] int16_t Level() const { return m_level; }
    [[nodiscard]] int16_t Peak() const { return m_peak; }
    [[nodiscard]] int16_t Zone(int index) const { return m_zones[index]; } // 0 green, 1 yellow, 2 red
    [[nodiscard]] const RECT& Rect() const { return m_rect; }

protected:
    // Narrows the bar across and answers how many segments fit along it.
    virtual int16_t FitSegments() = 0;

    int m_segmentWidth = 0;
    int m_segmentHeight = 0;
    RECT m_rect {};
    int16_t m_count = 0;

private:
    int16_t m_maxInput = 1;
    int16_t m_level = 0;
    int16_t m_peakHold = 1;
    int16_t m_peak = 0;
    int16_t m_zones[3] = {};
    const HBITMAP* m_bitmaps = nullptr;
};

class VerticalMeterBar : public MeterBar {
public:
    void SegmentRect(int n, RECT& out) const override;
    void RangeRect(int first, int last, RECT& out) const override;

protected:
    int16_t FitSegments() override;
};

class HorizontalMeterBar : public MeterBar {
public:
    void SegmentRect(int n, RECT& out) const override;
    void RangeRect(int first, int last, RECT& out) const override;

protected:
    int16_t FitSegments() override;
};
