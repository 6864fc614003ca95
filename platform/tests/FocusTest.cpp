// The keyboard focus, the mouse capture and the active window, within a task and across tasks.

#include "WindowTestLog.h"
#include "platform/Input.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Runs the test's own windows and, on request, a peer window in a second task, all writing to one
// log, so the order of messages across tasks can be compared as a single list.
class FocusTest : public ::testing::Test {
protected:
    // Starts TESTPEER, whose window then logs into the same log as the test's windows.
    HWND StartPeer()
    {
        m_peer = m_log.StartPeer();
        // The log's address travels in the LPARAM and the peer keeps writing through it, so the
        // entries must stay alive until TearDown sends 0.
        SendMessage(m_peer, kPeerSetLog, 0, reinterpret_cast<LPARAM>(&m_log.Entries()));
        return m_peer;
    }

    // The log goes before the desktop's tasks end: the peer stops writing into it first.
    void TearDown() override
    {
        if (IsWindow(m_peer))
            SendMessage(m_peer, kPeerSetLog, 0, 0);
    }

    // The task number as text, in the form it takes at the end of a WM_ACTIVATEAPP log entry.
    std::string TaskOf(HWND hwnd) { return std::to_string(GetWindowTask(hwnd).value); }

    // Declared before the log, so it is destroyed after it and the log's windows still have a
    // desktop when they go.
    TestDesktop m_desktop;
    WindowTestLog m_log;
    HWND m_peer;
};

TEST_F(FocusTest, SetFocusTellsTheOldWindowFirst)
{
    HWND top = m_log.Create("top", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    HWND a = m_log.Create("a", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 10, 10 }, top);
    HWND b = m_log.Create("b", WS_CHILD | WS_VISIBLE, RECT { 20, 0, 30, 10 }, top);
    // Done before Watch, so the log holds just the move from a to b.
    SetFocus(a);
    m_log.Watch({ WM_SETFOCUS, WM_KILLFOCUS });
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_THAT(m_log.Take(), ElementsAre("a WM_KILLFOCUS", "b WM_SETFOCUS"));
    EXPECT_EQ(SetFocus(b), b) << "nothing changes";
    EXPECT_THAT(m_log.Take(), IsEmpty());
}

TEST_F(FocusTest, DisabledOrMinimisedWindowsCannotTakeTheFocus)
{
    HWND top = m_log.Create("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 0, 0, 200, 200 });
    HWND child = m_log.Create("child", WS_CHILD | WS_VISIBLE | WS_DISABLED, RECT { 0, 0, 10, 10 }, top);
    EXPECT_EQ(GetFocus(), top);
    // A refused SetFocus returns no window and leaves the focus where it was, on top.
    EXPECT_EQ(SetFocus(child), HWND());
    EXPECT_EQ(GetFocus(), top);
    // Minimises the window without activating it; from then on even the window that had the focus
    // cannot take it.
    ShowWindow(top, SW_SHOWMINNOACTIVE);
    EXPECT_EQ(SetFocus(top), HWND());
}

TEST_F(FocusTest, HidingOrDestroyingTheFocusGivesItToTheParent)
{
    HWND top = m_log.Create("top", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    HWND a = m_log.Create("a", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 10, 10 }, top);
    HWND b = m_log.Create("b", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 10, 10 }, top);
    SetFocus(a);
    ShowWindow(a, SW_HIDE);
    EXPECT_EQ(GetFocus(), top);
    SetFocus(b);
    m_log.Watch({ WM_KILLFOCUS, WM_SETFOCUS, WM_DESTROY });
    // The focus moves on before WM_DESTROY, so b hears of its loss while it is still a working
    // window and the parent already has the focus when b goes.
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), top);
    EXPECT_THAT(m_log.Take(), ElementsAre("b WM_KILLFOCUS", "top WM_SETFOCUS", "b WM_DESTROY"));
}

TEST_F(FocusTest, ShowingAWindowActivatesItAndDeactivatesTheOther)
{
    HWND first = m_log.Create("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 0, 0, 200, 200 });
    EXPECT_EQ(GetActiveWindow(), first);
    // Created without WS_VISIBLE, so that activation waits for ShowWindow and falls within the
    // watched part.
    HWND second = m_log.Create("second", WS_OVERLAPPEDWINDOW, RECT { 50, 50, 250, 250 });
    m_log.Watch({ WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS });
    ShowWindow(second, SW_SHOWNORMAL);
    // The number is the wParam, 1 for activated and 0 for deactivated. The old window is told
    // first and the focus moves last. WM_ACTIVATEAPP is watched but absent, because both windows
    // belong to the same task.
    EXPECT_THAT(m_log.Take(), ElementsAre("first WM_NCACTIVATE 0", "first WM_ACTIVATE 0", "second WM_NCACTIVATE 1",
                                  "second WM_ACTIVATE 1", "first WM_KILLFOCUS", "second WM_SETFOCUS"));
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetTopWindow(HWND()), second);
}

TEST_F(FocusTest, DestroyingTheActiveWindowActivatesItsOwner)
{
    HWND owner = m_log.Create("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 0, 0, 200, 200 });
    // Shown after the owner and so activated over it; when the box goes, the owner must still be
    // chosen ahead of this window.
    m_log.Create("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 0, 0, 200, 200 });
    HWND box = m_log.Create("box", WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT { 10, 10, 100, 100 }, owner);
    EXPECT_EQ(GetActiveWindow(), box);
    DestroyWindow(box);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
}

TEST_F(FocusTest, ActivationAcrossTasksTellsBothTasks)
{
    HWND mine = m_log.Create("test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 0, 0, 200, 200 });
    HWND peer = StartPeer();
    m_log.Watch({ WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS });
    std::string myTask = std::to_string(GetCurrentTask().value);
    std::string peerTask = TaskOf(peer);

    // The peer shows the window itself, on request, so the activation starts in its task and not
    // in the test's.
    SendMessage(peer, kPeerShow, SW_SHOWNORMAL, 0);
    EXPECT_EQ(GetActiveWindow(), peer);
    EXPECT_EQ(GetFocus(), peer);
    // Deactivation comes first, then WM_ACTIVATEAPP to the task losing and the task gaining, then
    // activation, then the focus. The last number names the other task, and the reporter gets
    // WM_ACTIVATEAPP too, as a further window of the test's task.
    EXPECT_THAT(m_log.Take(),
        ElementsAre("test WM_NCACTIVATE 0", "test WM_ACTIVATE 0", "reporter WM_ACTIVATEAPP 0 " + peerTask,
            "test WM_ACTIVATEAPP 0 " + peerTask, "peer WM_ACTIVATEAPP 1 " + myTask, "peer WM_NCACTIVATE 1",
            "peer WM_ACTIVATE 1", "test WM_KILLFOCUS", "peer WM_SETFOCUS"));

    // The way back, now started by the test: the previous active window is returned even though it
    // belongs to the other task.
    EXPECT_EQ(SetActiveWindow(mine), peer);
    EXPECT_THAT(m_log.Take(),
        ElementsAre("peer WM_NCACTIVATE 0", "peer WM_ACTIVATE 0", "peer WM_ACTIVATEAPP 0 " + myTask,
            "test WM_ACTIVATEAPP 1 " + peerTask, "reporter WM_ACTIVATEAPP 1 " + peerTask, "test WM_NCACTIVATE 1",
            "test WM_ACTIVATE 1", "peer WM_KILLFOCUS", "test WM_SETFOCUS"));
}

TEST_F(FocusTest, FocusOnAnotherTasksWindowActivatesIt)
{
    HWND mine = m_log.Create("test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 0, 0, 200, 200 });
    HWND peer = StartPeer();
    // SW_SHOWNA makes the peer visible without activating it, so the activation seen below comes
    // from SetFocus alone.
    SendMessage(peer, kPeerShow, SW_SHOWNA, 0);
    EXPECT_EQ(GetActiveWindow(), mine);
    m_log.Watch({ WM_SETFOCUS, WM_KILLFOCUS });
    EXPECT_EQ(SetFocus(peer), mine);
    EXPECT_EQ(GetActiveWindow(), peer);
    std::string myTask = std::to_string(GetCurrentTask().value);
    // The peer's activation entries appear although Watch names just the focus messages: the list
    // limits what the test's own windows log, not the peer.
    EXPECT_THAT(m_log.Take(), ElementsAre("peer WM_ACTIVATEAPP 1 " + myTask, "peer WM_NCACTIVATE 1",
                                  "peer WM_ACTIVATE 1", "test WM_KILLFOCUS", "peer WM_SETFOCUS"));
    EXPECT_EQ(SendMessage(peer, kPeerFocus, 0, 0), peer.value) << "the peer sees the same focus";
}

TEST_F(FocusTest, CaptureOfAnotherTaskTakesEveryMouseMessage)
{
    HWND mine = m_log.Create("test", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 200, 200 });
    HWND peer = StartPeer();
    m_log.Watch({ WM_LBUTTONDOWN, WM_LBUTTONUP });
    // The capture is set inside the peer's task, yet GetCapture in the test's task reports the
    // same window.
    SendMessage(peer, kPeerCapture, 1, 0);
    EXPECT_EQ(GetCapture(), peer);
    // The point lies inside the test's window, so without the capture the clicks would go there.
    m_desktop.MouseButton(0, VK_LBUTTON, true, POINT { 50, 50 });
    m_desktop.MouseButton(0, VK_LBUTTON, false, POINT { 50, 50 });
    // RunUntilIdle gives the peer's task its turn; Pump then handles the test's own queue, so a
    // click that went to the wrong window would show in the log.
    m_desktop.RunUntilIdle();
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), ElementsAre("peer WM_LBUTTONDOWN", "peer WM_LBUTTONUP"));

    SendMessage(peer, kPeerCapture, 0, 0);
    EXPECT_EQ(GetCapture(), HWND());
    // The same point once the capture is released: the click reaches the window under it again.
    m_desktop.MouseButton(0, VK_LBUTTON, true, POINT { 50, 50 });
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), ElementsAre("test WM_LBUTTONDOWN"));
    EXPECT_EQ(GetActiveWindow(), mine);
}

TEST_F(FocusTest, CapturedMouseArrivesInTheCapturingWindowsCoordinates)
{
    HWND top = m_log.Create("top", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 300, 300 });
    HWND child = m_log.Create("child", WS_CHILD | WS_VISIBLE, RECT { 100, 100, 150, 150 }, top);
    std::vector<POINT> points;
    m_log.SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // The casts to SHORT keep the sign of the packed coordinates; without them -10 would read
        // as 65526.
        if (hwnd == child && msg == WM_MOUSEMOVE)
            points.push_back(POINT { static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)) });
        // An empty result leaves the message to its normal handling.
        return std::nullopt;
    });
    EXPECT_EQ(SetCapture(child), HWND());
    // The point is outside the child, whose corner is at (100, 100), and arrives there because of
    // the capture: 90 - 100 = -10 and 80 - 100 = -20.
    m_desktop.MouseMove(0, POINT { 90, 80 });
    WindowTestLog::Pump();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, -10);
    EXPECT_EQ(points[0].y, -20);
    ReleaseCapture();
}

} // namespace
