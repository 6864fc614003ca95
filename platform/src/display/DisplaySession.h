#pragma once
// Shows a desktop's screen in a host window while it lives, when there is a display to show it on
// (DISPLAY or WAYLAND_DISPLAY set, QOR_HEADLESS unset), and passes the window's mouse and keyboard
// to the input sink. When it ends it writes the screen to the PNG file QOR_SCREENSHOT names, if set.
// Test desktops make none, so tests stay headless.

#include <memory>
#include <thread>

namespace platform {
class Desktop;
}

namespace platform::display {

class DisplaySession {
public:
    explicit DisplaySession(Desktop& desktop);
    // Call holding the CPU: the screenshot reads the screen.
    ~DisplaySession();
    DisplaySession(const DisplaySession&) = delete;
    DisplaySession& operator=(const DisplaySession&) = delete;

    [[nodiscard]] static bool DisplayAvailable();

private:
    struct Shared;
    void Run();

    Desktop& m_desktop;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace platform::display
