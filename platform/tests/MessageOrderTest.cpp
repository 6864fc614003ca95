// Messages between tasks keep the original's order: replies, nested sends and interrupt-time posts.

#include "TestWindow.h"
#include "kernel/Desktop.h"
#include "modules/PeerMessages.h"
#include "platform/Tasks.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace platform::testing;
using ::testing::ElementsAre;

namespace {

class MessageOrderTest : public ::testing::Test {
protected:
    // Starts TESTPEER and returns its window, which it reported before WinExec returned.
    HWND StartPeer()
    {
        UINT hello = RegisterWindowMessage("PeerHello");
        // Must be in place before WinExec, since the peer sends its hello while WinExec is still
        // running. The low word of lParam is the peer's window.
        m_window.SetHandler([this, hello](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (msg != hello)
                return std::nullopt;
            m_peer = HWND(static_cast<WORD>(lParam));
            return 0;
        });
        // The peer learns where to report from the window handle, written as a decimal number on
        // its command line.
        std::string command = "testpeer.exe /Report:" + std::to_string(m_window.Handle().value);
        EXPECT_GE(WinExec(command.c_str(), SW_HIDE), 32u);
        EXPECT_TRUE(IsWindow(m_peer)) << "the peer's hello must arrive before WinExec returns";
        return m_peer;
    }

    TestDesktop m_desktop;
    // Tests pass its address in lParam, and the peer adds its lines to this same object, so one
    // list shows the order across both tasks.
    PeerLog m_log;
    HWND m_peer;
    TestWindow m_window;
};

TEST_F(MessageOrderTest, ReplyMessageReturnsToTheSenderBeforeTheReceiverGoesOn)
{
    HWND peer = StartPeer();
    LRESULT result = SendMessage(peer, kPeerReplyEarly, 0, reinterpret_cast<LPARAM>(&m_log));
    m_log.push_back("sender returned " + std::to_string(result));
    // The peer's reply has already released the sender, so the rest of its handler needs this run
    // to finish.
    m_desktop.RunUntilIdle();
    EXPECT_THAT(m_log, ElementsAre("peer replies", "sender returned 42", "peer goes on"));
}

TEST_F(MessageOrderTest, SenderWaitingInSendMessageHandlesMessagesSentBackThreeDeep)
{
    HWND peer = StartPeer();
    m_window.SetHandler([peer](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg != kTestNested)
            return std::nullopt;
        LogOf(lParam).push_back("test handles depth 2");
        LRESULT deepest = SendMessage(peer, kPeerDeepest, 0, lParam);
        return deepest * 10;
    });
    LRESULT result = SendMessage(peer, kPeerSendBack, m_window.Handle().value, reinterpret_cast<LPARAM>(&m_log));
    // The deepest call answers 7, the handler here makes it 70, and the peer returns one more than
    // it got.
    EXPECT_EQ(result, 71);
    EXPECT_THAT(m_log, ElementsAre("peer handles depth 1", "test handles depth 2", "peer handles depth 3", "peer got 70"));
}

TEST_F(MessageOrderTest, PostsFromInterruptTimeArriveInOrderWithTaskPosts)
{
    platform::Desktop& desktop = *platform::Desktop::Current();
    HWND target = m_window.Handle();
    PostMessage(target, WM_USER + 1, 0, 0);
    desktop.ScheduleInterrupt(5, [&] {
        EXPECT_TRUE(platform::InInterrupt());
        PostMessage(target, WM_USER + 2, 0, 0);
        PostMessage(target, WM_USER + 3, 0, 0);
    });
    desktop.ScheduleInterrupt(9, [&] { PostMessage(target, WM_USER + 4, 0, 0); });
    // Brings the clock to 5, so posts 2 and 3 are already queued when the task posts 5. The next
    // advance passes 9, where post 4 is made, and that puts 4 last.
    m_desktop.Advance(5);
    PostMessage(target, WM_USER + 5, 0, 0);
    m_desktop.Advance(10);

    std::vector<UINT> received;
    std::vector<DWORD> times;
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD)) {
        received.push_back(msg.message - WM_USER);
        times.push_back(msg.time);
    }
    EXPECT_THAT(received, ElementsAre(1u, 2u, 3u, 5u, 4u));
    // Each message keeps the time at which it was posted, not the 15 at which it is read.
    EXPECT_THAT(times, ElementsAre(0u, 5u, 5u, 5u, 9u));
}

TEST_F(MessageOrderTest, SendToAWindowOfAnEndedTaskAnswersZero)
{
    HWND peer = StartPeer();
    SendMessage(peer, WM_CLOSE, 0, 0);
    // Lets the peer's task end, so that the next send goes to a handle whose window no longer
    // exists.
    m_desktop.RunUntilIdle();
    EXPECT_FALSE(IsWindow(peer));
    EXPECT_EQ(SendMessage(peer, kPeerDeepest, 0, reinterpret_cast<LPARAM>(&m_log)), 0);
    // The message carried the log's address, so an empty log shows that no procedure handled it.
    EXPECT_TRUE(m_log.empty());
}

TEST_F(MessageOrderTest, QueueRefusesPostsBeyondItsSize)
{
    int accepted = 0;
    for (int i = 0; i < 200; ++i)
        accepted += PostMessage(m_window.Handle(), WM_USER, 0, 0) ? 1 : 0;
    // The queue holds 120 messages by default, and the other 80 posts are refused rather than
    // pushing out older ones.
    EXPECT_EQ(accepted, 120);
    ASSERT_TRUE(SetMessageQueue(8));
    for (int i = 0; i < 20; ++i)
        accepted += PostMessage(m_window.Handle(), WM_USER, 0, 0) ? 1 : 0;
    // The new queue starts empty, so 8 of the 20 posts fit and the total goes from 120 to 128. Had
    // the old messages been kept, none would have fitted.
    EXPECT_EQ(accepted, 128);
    EXPECT_FALSE(SetMessageQueue(121));
}

} // namespace
