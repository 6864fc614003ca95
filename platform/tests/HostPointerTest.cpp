// The host's pointer follows the cursor calls: a program that puts the pointer somewhere and
// measures the mouse's motion from there sees the motion the user makes, not how far the host's
// pointer lies from where the program put it; hiding and confining reach the host pointer too, and
// the star-field saver hides it while it runs.

#include "display/HostPointer.h"
#include "WindowTestLog.h"
#include "display/DisplayEvent.h"
#include "platform/Input.h"
#include "platform/Rects.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

using namespace platform::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The host as the display stands for it: its pointer has a place of its own, which the user moves
// and a placing sets, and it reports each placing once the display has carried it out. Made, it is
// the pointer of a display whose window has just come up.
class FakeHost : public platform::display::HostPointer {
public:
    FakeHost()
    {
        platform::display::SetHostPointer(this);
        platform::display::DisplayEvent arrived;
        arrived.kind = platform::display::DisplayEvent::Kind::PointerArrived;
        platform::display::Deliver(arrived);
    }
    ~FakeHost() override { platform::display::SetHostPointer(nullptr); }
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    void Place(POINT screen, UINT serial) override
    {
        at = screen;
        m_serial = serial;
    }
    void Show(bool isShown) override { shown = isShown; }
    void Confine(const RECT* rect) override { confined = rect ? std::optional<RECT>(*rect) : std::nullopt; }

    // The display reports the last placing as done.
    void Settle() const
    {
        platform::display::DisplayEvent placed;
        placed.kind = platform::display::DisplayEvent::Kind::PointerPlaced;
        placed.code = m_serial;
        platform::display::Deliver(placed);
    }

    POINT at { 150, 150 };
    bool shown = true;
    std::optional<RECT> confined;

private:
    UINT m_serial = 0;
};

constexpr int kAnchorY = 300;

class HostPointerTest : public ::testing::Test {
protected:
    // A field that, once the pointer leaves it with the button held, hides the pointer, puts it at
    // kAnchorY and measures each move from there, putting it back after each.
    void SetUp() override
    {
        m_field = m_log.Create("field", WS_POPUP | WS_VISIBLE, RECT { 100, 100, 300, 200 });
        m_log.SetHandler([this](HWND hwnd, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            POINT p { static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)) };
            if (msg == WM_LBUTTONDOWN)
                SetCapture(hwnd);
            if (msg == WM_LBUTTONUP) {
                ReleaseCapture();
                ShowCursor(TRUE);
            }
            if (msg != WM_MOUSEMOVE || GetCapture() != hwnd)
                return std::nullopt;
            ClientToScreen(hwnd, &p);
            if (!m_anchored && p.y >= 200) {
                m_anchored = true;
                ShowCursor(FALSE);
                SetCursorPos(p.x, kAnchorY);
            } else if (m_anchored && p.y != kAnchorY) {
                m_measured.push_back(kAnchorY - p.y);
                SetCursorPos(p.x, kAnchorY);
            }
            return std::nullopt;
        });
    }

    // The display has carried out the last placing; then the user moves the host's pointer and
    // the host reports where it is now.
    void UserMoves(int dy)
    {
        m_host.Settle();
        m_host.at.y += dy;
        m_desktop.MouseMove(m_desktop.ElapsedMs(), m_host.at);
        WindowTestLog::Pump();
    }

    // Presses in the field, leaves it downwards: the field puts the pointer at the anchor.
    void PressAndLeaveDownwards()
    {
        m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, true, m_host.at);
        WindowTestLog::Pump();
        UserMoves(60);
        ASSERT_TRUE(m_anchored);
    }

    TestDesktop m_desktop;
    FakeHost m_host;
    WindowTestLog m_log;
    HWND m_field;
    bool m_anchored = false;
    std::vector<int> m_measured;
};

TEST_F(HostPointerTest, MotionIsMeasuredFromWhereTheProgramPutThePointer)
{
    PressAndLeaveDownwards();
    EXPECT_EQ(m_host.at.y, kAnchorY) << "the host pointer went to the anchor";
    EXPECT_FALSE(m_host.shown);
    UserMoves(5);
    UserMoves(-3);
    EXPECT_THAT(m_measured, ElementsAre(-5, 3)) << "down 5, then up 3";
    m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, false, m_host.at);
    WindowTestLog::Pump();
    EXPECT_TRUE(m_host.shown);
}

TEST_F(HostPointerTest, PositionsFromBeforeThePlacingAreNotMotion)
{
    PressAndLeaveDownwards();
    // Reported by the host before it moved its pointer, on the way while the display moves it.
    m_desktop.MouseMove(m_desktop.ElapsedMs(), POINT { 150, 212 });
    WindowTestLog::Pump();
    EXPECT_THAT(m_measured, IsEmpty());
    UserMoves(4);
    EXPECT_THAT(m_measured, ElementsAre(-4));
}

TEST_F(HostPointerTest, HidingAndConfiningReachTheHostPointer)
{
    struct Step {
        BOOL show;
        bool shown; // the host pointer's state after it
    };
    for (Step step : { Step { FALSE, false }, Step { FALSE, false }, Step { TRUE, false }, Step { TRUE, true } }) {
        ShowCursor(step.show);
        EXPECT_EQ(m_host.shown, step.shown) << "show " << step.show;
    }

    const RECT knob { 10, 20, 37, 48 };
    ClipCursor(&knob);
    ASSERT_TRUE(m_host.confined.has_value());
    EXPECT_TRUE(EqualRect(&*m_host.confined, &knob));
    EXPECT_EQ(m_host.at.x, 36) << "the pointer outside was brought into the rectangle";
    EXPECT_EQ(m_host.at.y, 47);
    RECT screen { 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
    ClipCursor(&screen);
    EXPECT_FALSE(m_host.confined.has_value()) << "the whole screen confines nothing";
    ClipCursor(&knob);
    ClipCursor(nullptr);
    EXPECT_FALSE(m_host.confined.has_value());
}

// The star-field saver the desktop starts hides the pointer over its sky and shows it again when a
// key ends it.
TEST(SaverPointerTest, TheNightSkyHidesThePointerUntilItEnds)
{
    TestDesktop desktop;
    desktop.InstallScreenSavers();
    FakeHost host;
    ASSERT_GE(WinExec("NIGHTSKY.SCR /s", SW_SHOW), 32u);
    ASSERT_TRUE(FindWindow("NightSkyClass", nullptr));
    EXPECT_FALSE(host.shown) << "hidden while the saver runs";
    const uint64_t at = desktop.ElapsedMs();
    desktop.Key(at + 10, 'A', true);
    desktop.Key(at + 20, 'A', false);
    desktop.RunUntil([] { return !FindWindow("NightSkyClass", nullptr); }, at + 1000);
    ASSERT_FALSE(FindWindow("NightSkyClass", nullptr));
    desktop.RunUntilIdle();
    EXPECT_TRUE(host.shown) << "shown again once it has ended";
}

// A display that comes up late still confines its pointer as a program asked before.
TEST(HostPointerArrivalTest, AClipFromBeforeTheDisplayHolds)
{
    TestDesktop desktop;
    const RECT knob { 10, 20, 37, 48 };
    ClipCursor(&knob);
    FakeHost host;
    ASSERT_TRUE(host.confined.has_value());
    EXPECT_TRUE(EqualRect(&*host.confined, &knob));
}

// Started before the display's window is up, the saver's hiding of the pointer holds once it is.
TEST(SaverPointerTest, TheNightSkyHidesThePointerOfADisplayThatComesUpAfterIt)
{
    TestDesktop desktop;
    desktop.InstallScreenSavers();
    ASSERT_GE(WinExec("NIGHTSKY.SCR /s", SW_SHOW), 32u);
    ASSERT_TRUE(FindWindow("NightSkyClass", nullptr));
    FakeHost host;
    EXPECT_FALSE(host.shown) << "hidden over the sky from the start";
    const uint64_t at = desktop.ElapsedMs();
    desktop.Key(at + 10, 'A', true);
    desktop.Key(at + 20, 'A', false);
    desktop.RunUntil([] { return !FindWindow("NightSkyClass", nullptr); }, at + 1000);
    desktop.RunUntilIdle();
    EXPECT_TRUE(host.shown) << "shown again once it has ended";
}

} // namespace
