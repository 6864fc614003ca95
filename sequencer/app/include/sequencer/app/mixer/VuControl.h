#pragma once
// The sequencer's LED meter, class "clsVUCtl": one or more bars of LED segments, each lit up to the
// last value it was sent, with a slowly falling peak. Bars are vertical with style VUS_VERTICAL.

#include "sequencer/app/mixer/MeterBar.h"

#include "rack/WindowObject.h"

#include <memory>

inline constexpr UINT UM_SETLEVELS = 1038; // wParam 0: lParam one int16_t per bar; n: the one for bar n
inline constexpr UINT UM_RESETLEVELS = 1039;
inline constexpr DWORD VUS_VERTICAL = 0x0002;
inline constexpr UINT IDS_VU_CLASS = 11320;

class VuControl : public ObjectWindow {
public:
    // The bitmap table (kVuBitmapCount entries, or null for the brush look) stays the caller's.
    VuControl(int16_t maxInput, const HBITMAP* bitmaps, uint16_t barCount);
    // A window still there goes with its object.
    ~VuControl() override;

    // Always a window of the meter's class; 0 when its name cannot be loaded.
    HWND CreateWindowEx(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
        HWND parent, HMENU menuOrId, void* param, DWORD exStyle) override;
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    [[nodiscard]] uint16_t BarCount() const { return m_barCount; }
    // Bar 0..count-1; only while the window exists.
    [[nodiscard]] const MeterBar& Bar(uint16_t index) const { return *m_bars[index]; }

private:
    bool BuildBars(HWND hwnd);
    void SetLevel(HWND hwnd, uint16_t bar, int16_t value);
    void ResetLevels(HWND hwnd);
    void Paint(HWND hwnd);

    std::unique_ptr<std::unique_ptr<MeterBar>[]> m_bars;
    const HBITMAP* m_bitmaps;
    int16_t m_maxInput;
    uint16_t m_barCount;
};

// Registers "clsVUCtl" for the program.
BOOL RegisterVuClass();
