#include "user/SystemSettings.h"

#include "gdi/DisplayDC.h"
#include "platform/Gdi.h"

namespace platform {

namespace {

constexpr std::array<COLORREF, COLOR_ENDCOLORS + 1> kDefaultColors = {
    0x00C0C0C0, // scroll bar
    0x00808000, // desktop: teal
    0x00800000, // active caption: navy
    0x00FFFFFF, // inactive caption
    0x00FFFFFF, // menu
    0x00FFFFFF, // window
    0x00000000, // window frame
    0x00000000, // menu text
    0x00000000, // window text
    0x00FFFFFF, // caption text
    0x00C0C0C0, // active border
    0x00C0C0C0, // inactive border
    0x00FFFFFF, // application workspace
    0x00800000, // highlight
    0x00FFFFFF, // highlighted text
    0x00C0C0C0, // button face
    0x00808080, // button shadow
    0x00808080, // grey text
    0x00000000, // button text
    0x00000000, // inactive caption text
    0x00FFFFFF, // button highlight
};

// Metrics that do not follow the screen size, by index.
constexpr int kFixedMetrics[SM_CMETRICS] = {
    0, 0,   // screen size
    17, 17, // vertical scroll bar width, horizontal scroll bar height
    20,     // caption, with its top border and the line below it
    1, 1,   // border
    4, 4,   // dialog frame
    17, 17, // scroll thumbs
    32, 32, // icon
    32, 32, // cursor
    18,     // menu bar
    0, 0,   // full-screen client area
    0,      // kanji window
    1,      // mouse present
    17, 17, // scroll arrows
    0, 0,   // debug, swapped buttons
    0, 0, 0, 0,
    100, 27, // minimum window
    18, 18,  // caption boxes
    4, 4,    // sizing frame
    100, 27, // minimum tracking size
    4, 4,    // double-click rectangle
    75, 75,  // icon spacing
    0, 0, 0, // menu alignment, pen windows, DBCS
    2,       // mouse buttons
};

} // namespace

SystemSettings::SystemSettings() : m_colors(kDefaultColors) { }

SystemSettings::~SystemSettings()
{
    for (HBRUSH brush : m_brushes)
        if (brush)
            DeleteObject(brush);
}

HBRUSH SystemSettings::Brush(int index)
{
    if (index < 0 || index > COLOR_ENDCOLORS)
        return HBRUSH();
    HBRUSH& brush = m_brushes[static_cast<size_t>(index)];
    if (!brush)
        brush = CreateSolidBrush(m_colors[static_cast<size_t>(index)]);
    return brush;
}

int SystemSettings::Metric(int index) const
{
    const gdi::Framebuffer& screen = gdi::Screen();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return screen.Width();
    case SM_CYSCREEN:
        return screen.Height();
    case SM_CYFULLSCREEN:
        return screen.Height() - kFixedMetrics[SM_CYCAPTION];
    default:
        return index >= 0 && index < SM_CMETRICS ? kFixedMetrics[index] : 0;
    }
}

COLORREF SystemSettings::Color(int index) const
{
    return index >= 0 && index <= COLOR_ENDCOLORS ? m_colors[static_cast<size_t>(index)] : 0;
}

bool SystemSettings::SetColor(int index, COLORREF color)
{
    if (index < 0 || index > COLOR_ENDCOLORS)
        return false;
    m_colors[static_cast<size_t>(index)] = color & 0x00FFFFFF;
    HBRUSH& brush = m_brushes[static_cast<size_t>(index)];
    if (brush)
        DeleteObject(brush);
    brush = HBRUSH();
    return true;
}

} // namespace platform
