#pragma once
// The desktop's system metrics and colours; the screen size comes from the display.

#include "platform/SystemMetrics.h"

#include <array>

namespace platform {

class SystemSettings {
public:
    SystemSettings();
    ~SystemSettings();
    SystemSettings(const SystemSettings&) = delete;
    SystemSettings& operator=(const SystemSettings&) = delete;

    [[nodiscard]] int Metric(int index) const;
    [[nodiscard]] COLORREF Color(int index) const;
    // False for an unknown index.
    bool SetColor(int index, COLORREF color);
    // A solid brush of the colour, kept until the colour changes: the brush a class background of
    // COLOR_x + 1 and WM_CTLCOLOR's default answer stand for. 0 for an unknown index.
    [[nodiscard]] HBRUSH Brush(int index);

    UINT DoubleClickMs() const { return m_doubleClickMs; }
    void SetDoubleClickMs(UINT ms) { m_doubleClickMs = ms ? ms : kDefaultDoubleClickMs; }

private:
    static constexpr UINT kDefaultDoubleClickMs = 500;

    std::array<COLORREF, COLOR_ENDCOLORS + 1> m_colors;
    std::array<HBRUSH, COLOR_ENDCOLORS + 1> m_brushes {};
    UINT m_doubleClickMs = kDefaultDoubleClickMs;
};

} // namespace platform
