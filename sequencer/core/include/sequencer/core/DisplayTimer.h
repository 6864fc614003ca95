#pragma once
// The main window's display timer: 50 ms while the transport runs, slower while a message box or a
// file dialog is up during playback, so the window waiting behind it is not flooded.
//
// Window code only.

#include "platform/Types.h"

inline constexpr UINT kDisplayTimer = 7;
inline constexpr UINT kDisplayPeriodMs = 50;
inline constexpr UINT kDisplayPeriodUnderBoxMs = 1000;

// Slows the timer of a running transport down for its lifetime.
class DisplayTimerSlowdown {
public:
    DisplayTimerSlowdown();
    ~DisplayTimerSlowdown();
    DisplayTimerSlowdown(const DisplayTimerSlowdown&) = delete;
    DisplayTimerSlowdown& operator=(const DisplayTimerSlowdown&) = delete;

private:
    HWND m_window;
};
