// One clock: virtual time moves only when advanced and fires what is due in time order.

#include "TestWindow.h"
#include "kernel/Desktop.h"
#include "platform/Multimedia.h"
#include "platform/Tasks.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::testing;
using ::testing::ElementsAre;

namespace {

// Drives the clock of a TestDesktop by hand and compares the tick counts that callbacks and timers
// see with the exact times worked out for them. Each test makes its own desktop first, because the
// scheduling, timer and tick calls after it depend on that desktop. Scheduled callbacks run inside
// Advance or RunUntil, while timers arrive as WM_TIMER messages, so a timer test must also fetch
// messages after moving time.
TEST(ClockTest, AdvancingFiresDueEventsInOrderWithTheClockAtTheirDueTime)
{
    TestDesktop desktop;
    platform::Desktop& d = *platform::Desktop::Current();
    std::vector<std::string> fired;
    // Stamps the entry with the clock at the moment of the call, so "a@10" shows that a callback
    // ran at its due time and not after the jump to 30.
    auto note = [&](const char* what) { fired.push_back(std::string(what) + "@" + std::to_string(timeGetTime())); };
    d.ScheduleInterrupt(30, [&] { note("c"); });
    d.ScheduleInterrupt(10, [&] { note("a"); });
    d.ScheduleInterrupt(10, [&] { note("b"); });
    // One millisecond past the advance to 30: an event due exactly at the target fires, this one
    // must not.
    d.ScheduleInterrupt(31, [&] { note("late"); });

    EXPECT_EQ(GetTickCount(), 0u);
    desktop.Advance(30);
    EXPECT_THAT(fired, ElementsAre("a@10", "b@10", "c@30"));
    EXPECT_EQ(GetTickCount(), 30u);
    EXPECT_EQ(GetCurrentTime(), timeGetTime());
}

TEST(ClockTest, TheThirtyTwoBitClockWraps)
{
    TestDesktop desktop({ .startMs = 0xFFFFFFF0u });
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, of which the low 32 bits, 0x10, remain.
    desktop.Advance(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u);
}

TEST(ClockTest, WindowTimersTickAndSettingAgainReplacesTheInterval)
{
    TestDesktop desktop;
    std::vector<DWORD> ticks;
    TestWindow window([&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_TIMER)
            return std::nullopt;
        EXPECT_EQ(wParam, 7);
        ticks.push_back(GetTickCount());
        return 0;
    });
    ASSERT_NE(SetTimer(window.Handle(), 7, 50, nullptr), 0);
    auto pump = [] {
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD))
            DispatchMessage(&msg);
    };
    for (int i = 0; i < 3; ++i) {
        desktop.Advance(50);
        pump();
    }
    // The same window and id at time 150 start a new wait of 1000, due at 1150. Had the 50 ms
    // timer survived, the pump at 1149 would record an extra tick.
    ASSERT_NE(SetTimer(window.Handle(), 7, 1000, nullptr), 0);
    desktop.Advance(999);
    pump();
    desktop.Advance(1);
    pump();
    EXPECT_THAT(ticks, ElementsAre(50u, 100u, 150u, 1150u));
    EXPECT_TRUE(KillTimer(window.Handle(), 7));
    EXPECT_FALSE(KillTimer(window.Handle(), 7));
}

// A program that runs long sets and kills many timers without a window: once the ids go round,
// a new one must not take the id of a timer still running, or killing it stops the old one too.
TEST(ClockTest, TimersWithoutAWindowKeepTheirIdsAfterTheIdsGoRound)
{
    TestDesktop desktop;
    const UINT kept = SetTimer(HWND(), 0, 100, nullptr);
    ASSERT_NE(kept, 0);
    // 65536 rounds are enough to bring a 16-bit id counter back to the value of kept. Time stands
    // still meanwhile, so kept does not come due inside the loop.
    for (unsigned i = 0; i < 0x10000; ++i) {
        const UINT id = SetTimer(HWND(), 0, 50, nullptr);
        ASSERT_NE(id, 0) << "timer " << i;
        ASSERT_NE(id, kept) << "timer " << i << " took the id of the timer still running";
        ASSERT_TRUE(KillTimer(HWND(), id));
    }
    desktop.Advance(100);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD)) << "the first timer still runs";
    EXPECT_EQ(msg.wParam, kept);
    EXPECT_TRUE(KillTimer(HWND(), kept));
}

TEST(ClockTest, RunUntilJumpsToTheNextDueEventWhenEveryTaskWaits)
{
    TestDesktop desktop;
    bool fired = false;
    platform::Desktop::Current()->ScheduleInterrupt(60'000, [&] { fired = true; });
    EXPECT_TRUE(desktop.RunUntil([&] { return fired; }, 120'000));
    EXPECT_EQ(desktop.ElapsedMs(), 60'000u);
    // The limit counts from the start of the desktop, not from this call: the clock goes from
    // 60,000 to 70,000, not to 130,000.
    EXPECT_FALSE(desktop.RunUntil([] { return false; }, 70'000));
    EXPECT_EQ(desktop.ElapsedMs(), 70'000u);
}

} // namespace
