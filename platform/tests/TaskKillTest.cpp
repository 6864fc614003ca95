// Ending another program's task where it stands: its windows and devices go, whoever waits on it
// goes on, and the rest of the desktop runs as before.

#include "TestWindow.h"
#include "modules/PeerMessages.h"
#include "platform/Memory.h"
#include "platform/Multimedia.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform::testing;

namespace {

// Starts the testpeer program as a task of its own, ends it with TerminateApp and checks from the
// outside what is left. A starting peer reports its window to m_window, whose handler stores it in
// m_peers. From then on a test steers the peer by sending messages to that window, often with the
// address of a variable of its own for the peer to fill. What the tests compare afterwards is the
// state seen by the rest of the desktop: return values, handles, device records and usage counts.
class TaskKillTest : public ::testing::Test {
protected:
    TaskKillTest()
    {
        UINT hello = RegisterWindowMessage("PeerHello");
        m_window.SetHandler([this, hello](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (msg == hello) {
                m_peers.push_back(HWND(static_cast<WORD>(lParam)));
                return 0;
            }
            // A peer's nested message runs whatever the test has put in m_onNested, while the peer
            // still waits for the reply. The 5 is what the peer would get if it lived to see it.
            if (msg == kTestNested && m_onNested) {
                m_onNested();
                return 5;
            }
            return std::nullopt;
        });
    }

    HWND StartPeer()
    {
        // The peer is told where to report through the window handle on its command line. WinExec
        // has to return after that report has come in, since the last entry of m_peers is taken as
        // the new window at once.
        std::string command = "testpeer.exe /Report:" + std::to_string(m_window.Handle().value);
        EXPECT_GE(WinExec(command.c_str(), SW_HIDE), 32u);
        return m_peers.empty() ? HWND() : m_peers.back();
    }

    size_t ShortsAfter(uint64_t ms)
    {
        // The comparison is strict, so a message stamped with the very millisecond `ms` is not
        // counted.
        auto shorts = m_desktop.Midi().ShortMessages();
        return std::count_if(shorts.begin(), shorts.end(), [&](const auto& s) { return s.first > ms; });
    }

    // Declared first, so the desktop is there before the window is created on it and goes after
    // it.
    TestDesktop m_desktop;
    TestWindow m_window;
    std::vector<HWND> m_peers;
    std::function<void()> m_onNested;
    PeerLog m_log;
};

TEST_F(TaskKillTest, TheSenderWaitingOnTheKilledTaskGetsZero)
{
    HWND peer = StartPeer();
    ASSERT_TRUE(IsWindow(peer));
    HTASK task = GetWindowTask(peer);
    // The peer is inside its window procedure, waiting on a message it sent to us, when it is ended.
    m_onNested = [&] { EXPECT_TRUE(TerminateApp(task)); };
    // Two sends are open at once here: the test waits on the peer, and the peer waits on the
    // test's window, where TerminateApp runs. The outer call must still return, with 0.
    EXPECT_EQ(SendMessage(peer, kPeerSendBack, m_window.Handle().value, reinterpret_cast<LPARAM>(&m_log)), 0);
    EXPECT_EQ(m_log, PeerLog({ "peer handles depth 1" })) << "none of the peer's code ran after the end";
    EXPECT_FALSE(IsWindow(peer));
    EXPECT_FALSE(IsTask(task));
    EXPECT_EQ(SendMessage(peer, kPeerDeepest, 0, 0), 0);
    EXPECT_FALSE(TerminateApp(task)) << "a task ends once";
}

TEST_F(TaskKillTest, ItsDevicesCloseWithTheNotesOffAndItsTimersStop)
{
    HWND peer = StartPeer();
    UINT timer = static_cast<UINT>(SendMessage(peer, kPeerPlay, 0, 0));
    ASSERT_NE(timer, 0u);
    m_desktop.Advance(250);
    EXPECT_EQ(m_desktop.Midi().ShortMessages().size(), 3u) << "the held note and two ticks";

    ASSERT_TRUE(TerminateApp(GetWindowTask(peer)));
    uint64_t killedAt = m_desktop.ElapsedMs();
    m_desktop.Advance(1000);
    EXPECT_EQ(ShortsAfter(killedAt), 0u);
    EXPECT_EQ(timeKillEvent(timer), TIMERR_NOCANDO) << "its timer went with it";

    std::vector<MidiOutRecord::Kind> tail;
    // Records from the same millisecond as the kill count too, because the closing happens inside
    // TerminateApp without the clock moving on. Just a reset followed by a close may appear, in
    // that order.
    for (const auto& r : m_desktop.Midi().Records())
        if (r.ms >= killedAt)
            tail.push_back(r.kind);
    EXPECT_EQ(tail, std::vector({ MidiOutRecord::Kind::Reset, MidiOutRecord::Kind::Close }));
    HMIDIOUT out;
    ASSERT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR) << "the device is free again";
    midiOutClose(out);
}

TEST_F(TaskKillTest, ItsPeriodsLibrariesAndGlobalBlocksAreGivenBack)
{
    HWND peer = StartPeer();
    PeerHoldings held {};
    ASSERT_EQ(SendMessage(peer, kPeerHold, 0, reinterpret_cast<LPARAM>(&held)), 1);
    // The test holds a period and a load of the library of its own, which outlive the peer.
    ASSERT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    // The library is loaded already, so the same handle comes back and its usage rises to 2.
    // Ending the peer must bring it down to 1.
    ASSERT_EQ(LoadLibrary("TESTLIB"), held.library);
    int libraryEnded = 0;
    using ReportWep = void (*)(int*);
    // Hands the library the address of a local flag that it sets when it is unloaded. The flag
    // therefore has to live until the last FreeLibrary below.
    reinterpret_cast<ReportWep>(GetProcAddress(held.library, "REPORTWEPTO"))(&libraryEnded);

    ASSERT_TRUE(TerminateApp(GetWindowTask(peer)));
    EXPECT_EQ(GetModuleUsage(held.library), 1) << "the peer's load went, the test's stays";
    EXPECT_EQ(GlobalSize(held.own), 0u) << "its block went, locked as it was";
    EXPECT_EQ(GlobalSize(held.shared), 64u) << "a shared block is not the task's alone";
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR) << "the test's period";
    // Two periods were begun, one by each task. If the peer's were still counted, this second end
    // would succeed as well.
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOCANDO) << "the peer's period ended with it";

    FreeLibrary(held.library);
    EXPECT_EQ(libraryEnded, 1);
    EXPECT_FALSE(GetModuleHandle("TESTLIB"));
    // Ending the peer left the shared block in place, so the test frees it itself.
    GlobalFree(held.shared);
}

TEST_F(TaskKillTest, OtherTasksGoOn)
{
    HWND first = StartPeer();
    HWND second = StartPeer();
    ASSERT_TRUE(TerminateApp(GetWindowTask(first)));
    m_desktop.Advance(100);
    // The 7 is the second peer's own answer; a window that has gone would give 0, as the first
    // test shows.
    EXPECT_EQ(SendMessage(second, kPeerDeepest, 0, reinterpret_cast<LPARAM>(&m_log)), 7);
    // Programs still start, and the others still end as they should.
    HWND third = StartPeer();
    EXPECT_TRUE(IsWindow(third));
    SendMessage(second, WM_CLOSE, 0, 0);
    SendMessage(third, WM_CLOSE, 0, 0);
    m_desktop.RunUntilIdle();
    EXPECT_FALSE(IsWindow(second));
}

TEST_F(TaskKillTest, RefusesItselfAndWhatIsNoTask)
{
    EXPECT_FALSE(TerminateApp(GetCurrentTask())) << "the caller is a thread that joined the desktop";
    EXPECT_FALSE(TerminateApp(HTASK()));
    // A value no task was given, unlike the null handle above.
    EXPECT_FALSE(TerminateApp(HTASK(4321)));
}

} // namespace
