#pragma once
// The host window that shows the screen: SDL's video subsystem, window, renderer and streaming
// texture, each held by an owner that releases it; SDL's headers stay inside the .cpp.

#include "display/DisplayEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::display {

class SdlWindow {
public:
    // Null with a reason when no window can be made.
    [[nodiscard]] static std::unique_ptr<SdlWindow> Open(int width, int height, const char* title, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Waits up to `timeoutMs` for input and returns what came. Where the host uncovered the window,
    // which many hosts do not keep the pixels of, it shows the last frame again at once.
    [[nodiscard]] std::vector<DisplayEvent> WaitEvents(int timeoutMs);
    // Copies `dirty` of a full-screen picture of COLORREF pixels (`width` per row) into the frame it
    // keeps, and shows that.
    void Present(const uint32_t* pixels, int width, const RECT& dirty);

    // The host pointer, in the window's pixels, which are the screen's. Placing moves it only when
    // it is over the window, and drops the motion the host reported before, whose positions are
    // stale once the pointer moved.
    void PlacePointer(POINT at);
    void ShowPointer(bool shown);
    // Null frees it.
    void ConfinePointer(const RECT* rect);

private:
    struct Handles;
    explicit SdlWindow(std::unique_ptr<Handles> handles);
    void ShowFrame();

    std::unique_ptr<Handles> m_handles;
};

} // namespace platform::display
