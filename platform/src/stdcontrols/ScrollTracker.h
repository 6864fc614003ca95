#pragma once
// The mouse's modal loop on a scroll bar, for a window's own bars and for scroll-bar controls:
// an arrow or a page area pressed sends its code at once and again while it stays pressed (after
// a delay, then steadily); the thumb sends SB_THUMBTRACK as it is dragged and SB_THUMBPOSITION
// where it is let go; SB_ENDSCROLL ends every press. The loop waits through GetMessage, offers each
// message to the WH_MSGFILTER hooks with MSGF_SCROLLBAR, and dispatches what is not its own.

#include "stdcontrols/ScrollGeometry.h"

#include <functional>

namespace platform::controls {

class ScrollTracker {
public:
    struct Target {
        HWND capture; // the window that holds the mouse; coordinates are its client's
        HWND notify;  // receives WM_HSCROLL or WM_VSCROLL
        HWND control; // the scroll-bar control named in lParam, 0 for a window's own bar
        bool vertical = false;
        std::function<RECT()> bar;           // the bar, in the capture window's client coordinates
        std::function<ScrollState*()> state; // the live state, null once it has gone
        std::function<void()> repaint;
    };

    explicit ScrollTracker(Target target) : m_target(std::move(target)) { }

    // Runs until the button comes up (or the capture is lost) from a press at `start`.
    void Run(POINT start);

private:
    static constexpr UINT kTimerId = 0xFFF0;
    static constexpr UINT kFirstDelayMs = 400;
    static constexpr UINT kRepeatMs = 50;

    void Send(WPARAM code, int position) const;
    void Follow(POINT at);
    void Repeat(POINT at);
    [[nodiscard]] ScrollGeometry Geometry(const ScrollState& state) const;

    Target m_target;
    ScrollPart m_part = ScrollPart::None;
    int m_grab = 0; // where on the thumb the mouse took it
    int m_trackedPosition = 0;
};

} // namespace platform::controls
