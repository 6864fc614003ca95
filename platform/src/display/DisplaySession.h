#pragma once
// Shows a desktop's screen in a host window while it lives, when there is a display to show it on
// (DISPLAY or WAYLAND_DISPLAY set, QOR_HEADLESS unset), passes the window's mouse and keyboard
// to the input sink, and moves, hides and confines the host pointer as the desktop asks. When it
// ends it writes the screen to the PNG file QOR_SCREENSHOT names, if set.
// Test desktops make none, so tests stay headless.

#include "display/HostPointer.h"

#include <memory>
#include <thread>

namespace platform {
class Desktop;
}

namespace platform::display {

class SdlWindow;

class DisplaySession : public HostPointer {
public:
    explicit DisplaySession(Desktop& desktop);
    // Call holding the CPU: the screenshot reads the screen.
    ~DisplaySession() override;
    DisplaySession(const DisplaySession&) = delete;
    DisplaySession& operator=(const DisplaySession&) = delete;

    [[nodiscard]] static bool DisplayAvailable();

    // The host pointer, carried out by the display thread at its next turn.
    void Place(POINT screen, UINT serial) override;
    void Show(bool shown) override;
    void Confine(const RECT* rect) override;

private:
    struct Shared;
    void Run();
    void ApplyPointerRequests(SdlWindow& window);

    Desktop& m_desktop;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace platform::display
