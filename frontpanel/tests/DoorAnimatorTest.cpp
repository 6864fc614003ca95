// The door animations: frames advancing and wrapping on the shared 67 ms timer, the timer living
// while any door runs, the CD door sliding open and shut, and the wave door's caption.

#include "DoorAnimator.h"
#include "FrontPanel.h"

#include "rack/ResourceCache.h"

#include "platform/Dialogs.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DoorAnimatorTest : public ::testing::Test {
protected:
    DoorAnimatorTest()
    {
        m_host = LoadLibrary("FPRES");
        EXPECT_GE(m_host.value, 32);
        m_cache = std::make_unique<ResourceCache>(m_host);
        m_doors = std::make_unique<DoorAnimator>(m_host);
        // The context holds plain pointers to objects this fixture owns, so the destructor has to
        // empty it.
        FrontPanel().cache = m_cache.get();
        FrontPanel().doors = m_doors.get();
        EXPECT_TRUE(m_doors->RegisterClass(m_host));
        EXPECT_TRUE(m_doors->Init());
        WNDCLASS plain {};
        plain.lpfnWndProc = &DefWindowProc;
        plain.lpszClassName = "DoorTestPanel";
        RegisterClass(&plain);
        m_panel = CreateWindow(
            "DoorTestPanel", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 550, 120, HWND(), HMENU(), HINSTANCE(), nullptr);
    }
    ~DoorAnimatorTest() override
    {
        // The panel is destroyed first, while the animator still exists to serve the doors on it.
        // The context is then reset so that the next test finds no pointers to freed objects.
        DestroyWindow(m_panel);
        m_doors.reset();
        FrontPanel() = FrontPanelContext {};
    }

    // Lets the shared timer fire `ticks` times.
    void Tick(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            // Goes one period at a time and empties the queue after each, because WM_TIMER
            // messages do not pile up: one long advance could yield a single tick. PM_NOYIELD
            // keeps other tasks from running in between.
            m_desktop.Advance(kDoorTimerMs);
            MSG msg;
            while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD))
                DispatchMessage(&msg);
        }
    }

    platform::testing::TestDesktop m_desktop;
    HINSTANCE m_host;
    std::unique_ptr<ResourceCache> m_cache;
    std::unique_ptr<DoorAnimator> m_doors;
    HWND m_panel;
};

TEST_F(DoorAnimatorTest, WaveFramesAdvanceOnTheTimerAndWrapAfterTheLast)
{
    m_doors->CreateDoor(kWaveDoor, m_panel);
    ASSERT_EQ(m_doors->State(kWaveDoor), DoorState::kShown);
    RECT r;
    GetWindowRect(m_doors->Window(kWaveDoor), &r);
    EXPECT_EQ(r.right - r.left, 152);
    EXPECT_EQ(GetDlgCtrlID(m_doors->Window(kWaveDoor)), 201);
    m_doors->Start(kWaveDoor, 1);
    EXPECT_EQ(m_doors->State(kWaveDoor), DoorState::kRunning);
    EXPECT_EQ(m_doors->CurrentFrame(kWaveDoor), 1) << "frame 0 is drawn at once";
    // Each tick moves one frame on: 1 + 3 is 4, and four more reach 8, which wraps to 0.
    Tick(3);
    EXPECT_EQ(m_doors->CurrentFrame(kWaveDoor), 4);
    Tick(4);
    EXPECT_EQ(m_doors->CurrentFrame(kWaveDoor), 0) << "after frame 7 comes frame 0";
    m_doors->Stop(kWaveDoor);
    EXPECT_EQ(m_doors->State(kWaveDoor), DoorState::kShown);
    EXPECT_EQ(m_doors->CurrentFrame(kWaveDoor), 0);
}

TEST_F(DoorAnimatorTest, TheSharedTimerLivesWhileAnyDoorRuns)
{
    m_doors->CreateDoor(kWaveDoor, m_panel);
    m_doors->CreateDoor(kMidiDoor, m_panel);
    // Creating doors starts no timer; the first Start does.
    EXPECT_EQ(m_doors->TimerId(), 0u);
    m_doors->Start(kWaveDoor, 1);
    const UINT timer = m_doors->TimerId();
    EXPECT_NE(timer, 0u);
    m_doors->Start(kMidiDoor, 1);
    EXPECT_EQ(m_doors->RunningCount(), 2);
    EXPECT_EQ(m_doors->TimerId(), timer) << "one timer serves both";
    // Destroying a running door takes it out of the count as Stop would, and the timer must
    // outlive it for the other door.
    m_doors->DestroyDoor(kMidiDoor);
    EXPECT_EQ(m_doors->RunningCount(), 1);
    EXPECT_NE(m_doors->TimerId(), 0u) << "the wave door keeps running";
    // Compared with the frame just before the tick, modulo the eight frames, so the test does not
    // depend on how far the door has got.
    const int before = m_doors->CurrentFrame(kWaveDoor);
    Tick();
    EXPECT_EQ(m_doors->CurrentFrame(kWaveDoor), (before + 1) % 8);
    m_doors->Stop(kWaveDoor);
    EXPECT_EQ(m_doors->RunningCount(), 0);
    EXPECT_EQ(m_doors->TimerId(), 0u);
    m_doors->Stop(kWaveDoor);
    EXPECT_EQ(m_doors->RunningCount(), 0) << "stopping a stopped door counts nothing";
}

TEST_F(DoorAnimatorTest, TheCdDoorSlidesOpenStopsAtItsLastFrameAndClosesBackToItsPlace)
{
    m_doors->CreateDoor(kCdDoor, m_panel);
    HWND door = m_doors->Window(kCdDoor);
    // Kept to compare with the place the door returns to. Both are screen coordinates, which match
    // directly because the panel does not move.
    RECT closed;
    GetWindowRect(door, &closed);
    m_doors->Start(kCdDoor, 1);
    RECT moving;
    GetWindowRect(door, &moving);
    EXPECT_EQ(moving.right - moving.left, 320) << "the window takes the frames' size";
    // Enough ticks to run through the opening. Unlike the wave door this one does not wrap but
    // stops by itself, and with no other door running the timer goes too.
    Tick(8);
    EXPECT_EQ(m_doors->State(kCdDoor), DoorState::kShown) << "it stops after the last frame";
    EXPECT_EQ(m_doors->TimerId(), 0u);
    // For the CD door the second argument is the direction: 1 above opened it, 0 closes it.
    m_doors->Start(kCdDoor, 0);
    EXPECT_EQ(m_doors->State(kCdDoor), DoorState::kRunning);
    Tick(8);
    EXPECT_EQ(m_doors->State(kCdDoor), DoorState::kShown);
    RECT back;
    GetWindowRect(door, &back);
    EXPECT_EQ(back.left, closed.left);
    EXPECT_EQ(back.right - back.left, closed.right - closed.left);
}

TEST_F(DoorAnimatorTest, TheWaveDoorsCaptionHoldsThirteenCharacters)
{
    m_doors->CreateDoor(kWaveDoor, m_panel);
    m_doors->SetCaption("SONG.WAV");
    EXPECT_STREQ(m_doors->Caption(), "SONG.WAV");
    // Sixteen letters are cut after the thirteenth, M; the shorter name above is kept whole.
    m_doors->SetCaption("ABCDEFGHIJKLMNOP");
    EXPECT_STREQ(m_doors->Caption(), "ABCDEFGHIJKLM");
}

} // namespace
