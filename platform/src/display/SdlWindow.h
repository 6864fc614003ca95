#pragma once
// The host window that shows the screen: SDL's video subsystem, window, renderer and streaming
// texture, each held by an owner that releases it; SDL's headers stay inside the .cpp.

#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::display {

struct DisplayEvent {
    enum class Kind { MouseMove, MouseButton, Key, Char, Quit, DropFile };
    Kind kind = Kind::Quit;
    POINT at; // screen pixels, mouse events
    UINT code = 0; // virtual key or button
    bool down = false;
    bool repeat = false;
    unsigned char ansi = 0;
    std::string path; // a dropped file's host path, dropped where the mouse is
};

class SdlWindow {
public:
    // Null with a reason when no window can be made.
    [[nodiscard]] static std::unique_ptr<SdlWindow> Open(int width, int height, const char* title, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Waits up to `timeoutMs` for input and returns what came.
    [[nodiscard]] std::vector<DisplayEvent> WaitEvents(int timeoutMs);
    // Copies `dirty` of a full-screen picture of COLORREF pixels (`width` per row) and shows it.
    void Present(const uint32_t* pixels, int width, const RECT& dirty);

private:
    struct Handles;
    explicit SdlWindow(std::unique_ptr<Handles> handles);

    std::unique_ptr<Handles> m_handles;
};

} // namespace platform::display
