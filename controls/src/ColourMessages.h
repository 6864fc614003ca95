#pragma once
// The four colour messages as most classes answer them: the colour stored, the previous one returned,
// the control invalidated with erase when wParam is nonzero.

#include "controls/Fadro.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"

namespace fadro {

struct ControlColours {
    COLORREF text;
    COLORREF face;
    COLORREF highlight;
    COLORREF shadow;
};

// The slot a colour message names, or null for any other message.
inline COLORREF* ColourSlot(ControlColours& colours, UINT msg)
{
    switch (msg) {
    case CM_SETTEXTCOLOR:
        return &colours.text;
    case CM_SETHIGHLIGHTCOLOR:
        return &colours.highlight;
    case CM_SETSHADOWCOLOR:
        return &colours.shadow;
    case CM_SETFACECOLOR:
        return &colours.face;
    default:
        return nullptr;
    }
}

inline LRESULT StoreColour(HWND hwnd, COLORREF& slot, WPARAM wParam, LPARAM lParam)
{
    const COLORREF previous = slot;
    slot = static_cast<COLORREF>(lParam);
    if (wParam)
        InvalidateRect(hwnd, nullptr, TRUE);
    return static_cast<LRESULT>(previous);
}

// The button colours of the system a control starts with.
inline ControlColours SystemColours()
{
    return { GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT),
        GetSysColor(COLOR_BTNSHADOW) };
}

} // namespace fadro
