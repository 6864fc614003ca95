// The end of the session: the display's close box or a signal asks, every top-level window is asked
// with WM_QUERYENDSESSION, and one refusal cancels the end.

#include "TestWindow.h"

#include "kernel/EndSignals.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <string>
#include <vector>

namespace {

using platform::testing::TestWindow;

// Runs a session end against windows that write to one shared log, so the log shows the order of
// messages across windows as well as within each.
class SessionEndTest : public ::testing::Test {
protected:
    // A window that logs the end messages under its name and answers the query with `agrees`.
    TestWindow::Handler Logging(std::string name, BOOL agrees = TRUE)
    {
        // Copies name and agrees, since the handler outlives this call. It keeps a pointer to the
        // fixture for m_log, so the windows must go before the fixture does; as locals of the
        // tests they do.
        return [this, name, agrees](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (msg == WM_QUERYENDSESSION) {
                m_log.push_back(name + " query");
                return agrees;
            }
            if (msg == WM_ENDSESSION) {
                // wParam tells whether the session really ends: "end 1" after all agreed, "end 0"
                // after a refusal.
                m_log.push_back(name + " end " + std::to_string(wParam));
                return 0;
            }
            return std::nullopt;
        };
    }

    platform::testing::TestDesktop m_desktop;
    std::vector<std::string> m_log;
};

TEST_F(SessionEndTest, ClosingTheDisplayAsksEveryWindowBeforeAnyEnds)
{
    TestWindow first(Logging("first"));
    TestWindow second(Logging("second"));
    EXPECT_FALSE(m_desktop.ServeSessionEnd()) << "nothing asked for the end yet";
    EXPECT_TRUE(m_log.empty());

    // Closing the display only makes the request. The desktop is run until idle first, and
    // ServeSessionEnd then asks the windows and returns whether the session ends.
    m_desktop.CloseDisplay(0);
    m_desktop.RunUntilIdle();
    EXPECT_TRUE(m_desktop.ServeSessionEnd());
    ASSERT_EQ(m_log.size(), 4u);
    // Drops the window's name and compares the rest, so the check holds whichever window is asked
    // first. What counts is that both queries come before either end message.
    EXPECT_EQ(m_log[0].substr(m_log[0].find(' ')), " query");
    EXPECT_EQ(m_log[1].substr(m_log[1].find(' ')), " query");
    EXPECT_EQ(m_log[2].substr(m_log[2].find(' ')), " end 1");
    EXPECT_EQ(m_log[3].substr(m_log[3].find(' ')), " end 1");
    EXPECT_FALSE(m_desktop.ServeSessionEnd()) << "the request was answered";
}

TEST_F(SessionEndTest, OneRefusalCancelsTheEndAndTellsThoseAsked)
{
    TestWindow agreeing(Logging("agreeing"));
    TestWindow refusing(Logging("refusing", FALSE));
    // The windows are asked from the top of the stack down.
    BringWindowToTop(agreeing.Handle());
    m_desktop.CloseDisplay(0);
    m_desktop.RunUntilIdle();
    EXPECT_FALSE(m_desktop.ServeSessionEnd());
    // The window that agreed must hear "end 0" too, or it would go on believing that the session
    // is ending.
    EXPECT_EQ(m_log,
        (std::vector<std::string> { "agreeing query", "refusing query", "agreeing end 0", "refusing end 0" }));
    EXPECT_TRUE(IsWindow(agreeing.Handle()));
    EXPECT_TRUE(IsWindow(refusing.Handle()));

    m_log.clear();
    BringWindowToTop(refusing.Handle());
    m_desktop.CloseDisplay(0);
    m_desktop.RunUntilIdle();
    EXPECT_FALSE(m_desktop.ServeSessionEnd());
    // With the refusing window on top, the other one is not asked, so it gets no end message
    // either.
    EXPECT_EQ(m_log, (std::vector<std::string> { "refusing query", "refusing end 0" })) << "the first refusal stops the asking";
}

TEST(EndSignalsTest, ASignalWaitsInThePipeUntilTaken)
{
    platform::EndSignals signals;
    ASSERT_TRUE(signals.Armed());
    // With nothing caught, Take returns false at once and does not wait.
    EXPECT_FALSE(signals.Take());
    // raise returns only after the handler has run, so the next line can take the signal without
    // waiting.
    raise(SIGTERM);
    EXPECT_TRUE(signals.Take());
    EXPECT_FALSE(signals.Take());
    // Caught again once re-armed, as after an end a program cancelled.
    signals.Rearm();
    raise(SIGINT);
    EXPECT_TRUE(signals.Take());
    signals.Rearm();
}

TEST(EndSignalsTest, ASecondSignalEndsTheProcessAtOnce)
{
    // The threadsafe style runs the test program anew for the child instead of going on from a
    // bare fork, which is risky when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first signal is caught, and the second must kill the child by itself. Reaching exit(0)
    // would be a normal exit, which fails the check for SIGTERM.
    EXPECT_EXIT(
        {
            platform::EndSignals signals;
            raise(SIGINT);
            raise(SIGTERM);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

// Unlike a second SIGINT or SIGTERM, a repeated SIGHUP must not kill the process. The child
// reports through its exit code: 0 means that it outlived both signals and that Take found the
// request.
TEST(EndSignalsTest, AClosedTerminalAsksForTheEndOnceHoweverOftenItHangsUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Its shell passes the hang-up on too, so it may come twice.
    EXPECT_EXIT(
        {
            platform::EndSignals signals;
            raise(SIGHUP);
            raise(SIGHUP);
            std::exit(signals.Take() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(EndSignalsTest, TheWatchingThreadReportsEachSignal)
{
    // Declared before signals, so it is destroyed after it and is still there for the callback. A
    // promise can be set only once, so this test raises a single signal.
    std::promise<void> reported;
    platform::EndSignals signals;
    signals.Watch([&] { reported.set_value(); });
    raise(SIGTERM);
    // The limit makes a report that doesn't come a failed test instead of a hang.
    EXPECT_EQ(reported.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST(EndSignalsTest, TheHandlersBeforeComeBack)
{
    struct sigaction before {};
    // With a null new action sigaction changes nothing and only reads the handler in place.
    sigaction(SIGTERM, nullptr, &before);
    {
        // The inner scope destroys signals before the last look, because it is the destructor that
        // puts the former handler back.
        platform::EndSignals signals;
        struct sigaction during {};
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
