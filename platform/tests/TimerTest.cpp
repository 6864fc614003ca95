// The multimedia timer on virtual time: caps, periods, periodic and one-shot events, kills.

#include "kernel/Desktop.h"
#include "mm/MmSystem.h"
#include "platform/Multimedia.h"
#include "platform/Profile.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform::testing;
using ::testing::ElementsAre;

namespace {

// One callback as seen from inside it: the event, the virtual time, and whether the platform
// reported interrupt context. The defaulted comparison lets ElementsAre match whole ticks.
struct Tick {
    UINT id;
    DWORD ms;
    bool atInterrupt;
    bool operator==(const Tick&) const = default;
};

// Its address travels through the timer as user data, so a recorder must stay alive and in place
// while an event can still fire.
struct Recorder {
    std::vector<Tick> ticks;
    std::function<void(UINT)> then;
};

void OnTick(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto* recorder = reinterpret_cast<Recorder*>(user);
    // Recorded before the hook runs, so ticks.size() inside the hook already counts the current
    // tick.
    recorder->ticks.push_back(Tick { id, timeGetTime(), platform::InInterrupt() });
    if (recorder->then)
        recorder->then(id);
}

// Uses the delay as the resolution too. A result of 0 means the event was refused.
UINT SetEvent(UINT delayMs, Recorder& recorder, UINT flags)
{
    return timeSetEvent(delayMs, delayMs, &OnTick, reinterpret_cast<DWORD_PTR>(&recorder), flags);
}

TEST(TimerTest, CapsAreOneToAThousandByDefault)
{
    TestDesktop desktop;
    TIMECAPS caps {};
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 1);
    EXPECT_EQ(caps.wPeriodMax, 1000);
    // Two bytes cannot hold both fields of TIMECAPS, so the size is rejected.
    EXPECT_EQ(timeGetDevCaps(&caps, 2), TIMERR_STRUCT);
    EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), TIMERR_STRUCT);
}

TEST(TimerTest, CapsComeFromTheSettingsAndCanFail)
{
    TestDesktop desktop;
    ASSERT_TRUE(WritePrivateProfileString("multimedia", "TimerPeriodMin", "10", "SYSTEM.INI"));
    ASSERT_TRUE(WritePrivateProfileString("multimedia", "TimerPeriodMax", "100", "SYSTEM.INI"));
    TIMECAPS caps {};
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 10);
    EXPECT_EQ(caps.wPeriodMax, 100);
    Recorder recorder;
    // The configured limits bind events as well as periods: 5 ms lies below the minimum of 10.
    EXPECT_EQ(SetEvent(5, recorder, TIME_PERIODIC), 0);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOCANDO);

    platform::mm::MmSystem::Get().Settings().timerCapsFail = true;
    EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOCANDO);
}

TEST(TimerTest, PeriodsMustBeInRangeAndEndedAsOftenAsBegun)
{
    TestDesktop desktop;
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(1001), TIMERR_NOCANDO);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOCANDO);
    ASSERT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    ASSERT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
    // Begins are counted per period: two begins allow two ends, and the third finds nothing to
    // close.
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOCANDO);
}

TEST(TimerTest, APeriodicEventFiresEveryPeriodAtInterruptTime)
{
    TestDesktop desktop;
    Recorder recorder;
    desktop.Advance(3);
    UINT id = SetEvent(10, recorder, TIME_PERIODIC);
    ASSERT_NE(id, 0);
    desktop.Advance(35);
    // The period counts from the call at 3 ms, giving 13, 23 and 33. The clock stops at 38, short
    // of the tick due at 43.
    EXPECT_THAT(recorder.ticks, ElementsAre(Tick { id, 13, true }, Tick { id, 23, true }, Tick { id, 33, true }));
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
}

TEST(TimerTest, ALateTickLeavesTheDeadlinesAfterItWhereTheyWere)
{
    TestDesktop desktop;
    Recorder recorder;
    std::vector<uint64_t> dueMs;
    recorder.then = [&](UINT) {
        dueMs.push_back(platform::InterruptDueMs());
        // The third callback, due at 3, moves the clock to 7. Ticks due at 4 to 7 are then overdue
        // and all fire at 7, while the one due at 8 is on time again. None is dropped and no
        // deadline shifts.
        if (recorder.ticks.size() == 3) // the machine kept this callback from returning for 4 ms
            platform::Desktop::Current()->Clock().SetVirtualNow(7);
    };
    UINT id = SetEvent(1, recorder, TIME_PERIODIC);
    desktop.Advance(10);
    EXPECT_THAT(dueMs, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    std::vector<DWORD> firedMs;
    for (const Tick& tick : recorder.ticks)
        firedMs.push_back(tick.ms);
    EXPECT_THAT(firedMs, ElementsAre(1, 2, 3, 7, 7, 7, 7, 8, 9, 10));
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
}

TEST(TimerTest, TimeKillEventStopsAPeriodicEvent)
{
    TestDesktop desktop;
    Recorder recorder;
    UINT id = SetEvent(1, recorder, TIME_PERIODIC);
    desktop.Advance(5);
    ASSERT_EQ(recorder.ticks.size(), 5u);
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    desktop.Advance(100);
    EXPECT_EQ(recorder.ticks.size(), 5u);
    // The first kill released the id, so a second one no longer finds it.
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);
}

TEST(TimerTest, AnEventMayKillItselfInItsCallback)
{
    TestDesktop desktop;
    Recorder recorder;
    recorder.then = [&](UINT id) {
        // The second tick comes at 8 ms. Killing the event there must also stop its rescheduling,
        // or the 42 ms that remain would add more ticks.
        if (recorder.ticks.size() == 2) {
            EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
        }
    };
    SetEvent(4, recorder, TIME_PERIODIC);
    desktop.Advance(50);
    EXPECT_EQ(recorder.ticks.size(), 2u);
}

TEST(TimerTest, AOneShotEventFiresOnceAndItsIdIsGone)
{
    TestDesktop desktop;
    Recorder recorder;
    UINT id = SetEvent(7, recorder, TIME_ONESHOT);
    desktop.Advance(30);
    EXPECT_THAT(recorder.ticks, ElementsAre(Tick { id, 7, true }));
    // Firing released the id by itself, so there is nothing left to kill.
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);
}

TEST(TimerTest, EventsFireInDueOrder)
{
    TestDesktop desktop;
    Recorder recorder;
    UINT fast = SetEvent(2, recorder, TIME_PERIODIC);
    UINT slow = SetEvent(3, recorder, TIME_PERIODIC);
    UINT once = SetEvent(5, recorder, TIME_ONESHOT);
    desktop.Advance(6);
    // ElementsAre checks the order too. Both periodic events are due at 6, and slow, last run at
    // 3, is expected ahead of fast, last run at 4.
    EXPECT_THAT(recorder.ticks,
        ElementsAre(Tick { fast, 2, true }, Tick { slow, 3, true }, Tick { fast, 4, true }, Tick { once, 5, true },
            Tick { slow, 6, true }, Tick { fast, 6, true }));
    EXPECT_EQ(timeKillEvent(fast), TIMERR_NOERROR);
    EXPECT_EQ(timeKillEvent(slow), TIMERR_NOERROR);
}

TEST(TimerTest, BadEventsAreRefused)
{
    TestDesktop desktop;
    Recorder recorder;
    // Delays of 0 and 1001 fall just outside the default range of 1 to 1000.
    EXPECT_EQ(SetEvent(0, recorder, TIME_PERIODIC), 0);
    EXPECT_EQ(SetEvent(1001, recorder, TIME_ONESHOT), 0);
    EXPECT_EQ(timeSetEvent(10, 10, nullptr, 0, TIME_PERIODIC), 0);
    EXPECT_EQ(timeKillEvent(0), TIMERR_NOCANDO);
}

TEST(TimerTest, AnEventLeftRunningEndsWithItsDesktop)
{
    // Declared outside the block so that it outlives the first desktop: an event that survived
    // would add to the two ticks while the next desktop advances.
    Recorder recorder;
    {
        TestDesktop desktop;
        SetEvent(1, recorder, TIME_PERIODIC);
        desktop.Advance(2);
    }
    TestDesktop next;
    next.Advance(10);
    EXPECT_EQ(recorder.ticks.size(), 2u);
}

} // namespace
