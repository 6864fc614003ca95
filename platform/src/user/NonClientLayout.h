#pragma once
// Where the parts of a window's non-client area lie, from its style alone: the sizing frame, the
// border or dialog frame, the caption with its boxes, the menu bar and the scroll bars. All
// rectangles are in window coordinates ((0, 0) at the window's top left); empty when absent.

#include "platform/Messages.h"

namespace platform {

class SystemSettings;

struct NonClientLayout {
    RECT window;
    RECT insideSizing; // within the sizing frame (the window itself without one)
    RECT insideFrame;  // within the border or dialog frame too
    RECT caption;      // the caption bar, boxes included, without the line below it
    RECT systemBox;
    RECT minimizeBox;
    RECT maximizeBox;
    RECT menuBar;
    RECT verticalScroll;
    RECT horizontalScroll;
    RECT client;
    bool border = false;    // a one-pixel line round insideFrame's edge
    bool dialogFrame = false;

    static NonClientLayout Of(DWORD style, DWORD exStyle, bool hasMenu, int width, int height,
        const SystemSettings& settings);
    // The window rectangle whose client area would be `client`: scroll bars are not counted.
    static RECT Adjust(const RECT& client, DWORD style, DWORD exStyle, bool hasMenu, const SystemSettings& settings);

    // The WM_NCHITTEST answer for a point in window coordinates.
    [[nodiscard]] LRESULT HitTest(POINT point, DWORD style, const SystemSettings& settings) const;
};

} // namespace platform
