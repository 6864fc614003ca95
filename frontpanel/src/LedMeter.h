#pragma once
// The players' LED bar meter, a window of class "VUClass" bound to this object: horizontal bars of
// LED bitmaps or vertical drawn bars with a sinking peak, fed with UM_SETLEVELS.

#include "MeterBar.h"

#include "rack/WindowObject.h"

#include <memory>
#include <optional>
#include <vector>

inline constexpr const char* kMeterClassName = "VUClass";
inline constexpr UINT UM_SETLEVELS = WM_USER + 14;
inline constexpr UINT UM_RESETLEVELS = WM_USER + 15;
// Style bits of the meter window.
inline constexpr DWORD LMS_VERTICAL = 0x0002;
inline constexpr DWORD LMS_PEAK = 0x0004;

class LedMeter : public ObjectWindow {
public:
    // `bitmaps`: 0 red, 1 yellow, 2 green unlit, 4 to 6 lit; null for drawn segments. Sizes 0 are
    // worked out from the window.
    LedMeter(int16_t maxInput, const HBITMAP* bitmaps, int barCount, int segments, int gapA, int gapB, int green,
        int yellow);
    ~LedMeter() override;

    HWND Create(LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent, int id,
        void* param);
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    int BarCount() const { return static_cast<int>(m_bars.size()); }
    const MeterBar& Bar(int index) const { return m_bars[static_cast<size_t>(index)]; }

private:
    bool BuildBars(HWND hwnd);
    void SetValue(HWND hwnd, int bar, int16_t value);
    void Paint(HWND hwnd);
    void PaintBar(HDC dc, const MeterBar& bar, const RECT& area, HDC memory) const;

    std::vector<MeterBar> m_bars;
    int m_barCount;
    const HBITMAP* m_bitmaps;
    // The drawn look's brushes; stock brushes on a display of fewer than 16 colours.
    HBRUSH m_lit;
    HBRUSH m_unlit;
    bool m_ownBrushes = false;
    // Kept from construction until the bars are built.
    std::optional<MeterBarLook> m_look;
};
