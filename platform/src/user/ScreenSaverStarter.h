#pragma once
// Starts the screen saver when the user has left the desktop alone for the time WIN.INI gives
// ([windows] "ScreenSaveActive" and "ScreenSaveTimeOut" in seconds): the active window is asked with
// WM_SYSCOMMAND SC_SCREENSAVE, and DefWindowProc runs the saver SYSTEM.INI names.

#include "kernel/Timeline.h"
#include "platform/Messages.h"

namespace platform {

class WindowManager;

class ScreenSaverStarter {
public:
    explicit ScreenSaverStarter(WindowManager& windows);
    ScreenSaverStarter(const ScreenSaverStarter&) = delete;
    ScreenSaverStarter& operator=(const ScreenSaverStarter&) = delete;

    // The user did something: the idle time starts again, with the settings read afresh.
    void Rearm();

    // What DefWindowProc does with SC_SCREENSAVE: WinExec of [boot] "SCRNSAVE.EXE" with "/s".
    static void RunConfiguredSaver();

private:
    void Fire();

    WindowManager& m_windows;
    Timeline::EventId m_event = 0;
};

} // namespace platform
