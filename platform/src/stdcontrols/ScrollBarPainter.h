#pragma once
// Draws a scroll bar, a window's own or a control: raised arrow boxes (pressed while the mouse
// holds them; grey arrows when disabled or when there is nothing to scroll), the track in the
// given brush between black lines, and the raised thumb.

#include "stdcontrols/ScrollGeometry.h"

namespace platform::controls {

class ScrollBarPainter {
public:
    static void Paint(HDC dc, const ScrollGeometry& geometry, const ScrollState& state, HBRUSH trackBrush, bool enabled);
};

} // namespace platform::controls
