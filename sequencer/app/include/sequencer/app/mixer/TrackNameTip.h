#pragma once
// A small bordered window over a mixer strip's name cell that shows the track's whole name while the
// mouse rests on the cell. The mixer window holds the mouse capture while it exists.

#include "rack/WindowObject.h"

#include <cstdint>

inline constexpr UINT IDS_BASE_CLASS = 11303;

class TrackNameTip : public ObjectWindow {
public:
    // Creates and shows the tip; the font stays the caller's.
    TrackNameTip(int16_t track, const RECT& cell, HWND mixer, HFONT font);
    ~TrackNameTip() override;

    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Never called; kept for the object's layout of operations.
    virtual int Reserved() { return 0; }

    [[nodiscard]] const RECT& Cell() const { return m_cell; }
    // The tip's width for a name of that many pixels.
    [[nodiscard]] static int WidthFor(int textWidth);

private:
    void Paint(HWND hwnd);

    int16_t m_track;
    RECT m_cell;
    HFONT m_font;
};
