// The display's host window puts back the last frame it showed wherever the host uncovers it,
// without waiting for a new frame: on many hosts nothing keeps a covered window's pixels.

#include "display/SdlWindow.h"
#include "platform/Gdi.h"

#include <SDL.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using ::testing::SizeIs;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// SDL's dummy video driver: a host whose window pixels are a surface in memory, which the test
// reads and, standing for another program's window, paints over.
class SdlWindowTest : public ::testing::Test {
protected:
    SdlWindowTest() { SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE); }
    ~SdlWindowTest() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }

    void SetUp() override
    {
        std::string error;
        m_window = platform::display::SdlWindow::Open(kWidth, kHeight, "test", error);
        ASSERT_TRUE(m_window) << error;
        // The host reports the window shown; its id finds the host's window.
        SDL_PumpEvents();
        SDL_Event shown;
        ASSERT_EQ(SDL_PeepEvents(&shown, 1, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT), 1);
        m_hostId = shown.window.windowID;
        m_surface = SDL_GetWindowSurface(SDL_GetWindowFromID(m_hostId));
        ASSERT_TRUE(m_surface) << SDL_GetError();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                m_frame[y * kWidth + x] = RGB(x * 4, y * 5, 77);
    }

    // Another program's window over part of ours goes away: the host lost what lay under it.
    void CoverAndUncover(const SDL_Rect& area)
    {
        SDL_FillRect(m_surface, &area, SDL_MapRGB(m_surface->format, 255, 255, 255));
        SDL_Event exposed {};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        exposed.window.windowID = m_hostId;
        SDL_PushEvent(&exposed);
    }

    // The first pixel where the host window differs from the frame, as "x,y", or empty.
    std::string FirstDifference() const
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const auto* row = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch;
                uint8_t r, g, b;
                SDL_GetRGB(reinterpret_cast<const uint32_t*>(row)[x], m_surface->format, &r, &g, &b);
                if (RGB(r, g, b) != m_frame[y * kWidth + x])
                    return std::to_string(x) + "," + std::to_string(y);
            }
        return {};
    }

    std::unique_ptr<platform::display::SdlWindow> m_window;
    Uint32 m_hostId = 0;
    SDL_Surface* m_surface = nullptr;
    std::vector<uint32_t> m_frame = std::vector<uint32_t>(kWidth * kHeight);
};

TEST_F(SdlWindowTest, AnUncoveredAreaShowsTheLastFrameAgainAtOnce)
{
    m_window->Present(m_frame.data(), kWidth, RECT { 0, 0, kWidth, kHeight });
    // A later frame that changed only a corner: what is kept is the whole of the newest picture.
    for (int y = 30; y < kHeight; ++y)
        for (int x = 40; x < kWidth; ++x)
            m_frame[y * kWidth + x] = RGB(200, 0, 0);
    m_window->Present(m_frame.data(), kWidth, RECT { 40, 30, kWidth, kHeight });
    ASSERT_EQ(FirstDifference(), "");

    CoverAndUncover(SDL_Rect { 10, 5, 50, 40 });
    SDL_Event motion {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = m_hostId;
    motion.motion.x = 3;
    motion.motion.y = 4;
    SDL_PushEvent(&motion);
    const auto events = m_window->WaitEvents(0);

    EXPECT_EQ(FirstDifference(), "") << "first pixel still showing the other window";
    ASSERT_THAT(events, SizeIs(1)) << "the input that came with the uncovering";
    EXPECT_EQ(events[0].kind, platform::display::DisplayEvent::Kind::MouseMove);
}

} // namespace
