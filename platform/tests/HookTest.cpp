// Hooks see what the programs rely on them to see, in their chain order, for the right task.

#include "WindowTestLog.h"
#include "platform/Hooks.h"
#include "platform/Input.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::testing;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// What the hook procedures saw; they are plain functions, so they write here.
std::vector<std::string> g_seen;
// The hook procedures capture nothing, so they take the handle they give to CallNextHookEx from
// here. In the ordering test g_first holds the older hook and g_second the newer.
HHOOK g_first;
HHOOK g_second;

class HookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The record is global and outlives the fixture, so what an earlier test saw has to be
        // dropped here.
        g_seen.clear();
        g_first = g_second = HHOOK();
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the hooks go while the desktop is
        // still there. A handle is null here when the test did not set that hook.
        UnhookWindowsHookEx(g_first);
        UnhookWindowsHookEx(g_second);
    }

    // Declared before m_log, so the desktop exists before the log is made and goes after it.
    TestDesktop m_desktop;
    WindowTestLog m_log;
};

// For this kind of hook lParam points to the message about to be delivered, and wParam is nonzero
// when the current task sent it. Messages for which WindowTestLog has no name are left out of the
// record but still passed on.
LRESULT CallWndProcHook(int code, WPARAM wParam, LPARAM lParam)
{
    auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    std::string name = WindowTestLog::MessageName(cwp->message);
    if (!name.empty())
        g_seen.push_back(name + (wParam ? " from this task" : " from another task"));
    return CallNextHookEx(g_first, code, wParam, lParam);
}

TEST_F(HookTest, CallWndProcHookSeesTheCreationMessages)
{
    // The hook has to be in place before Create, because the messages of interest are sent during
    // that call.
    g_first = SetWindowsHookEx(WH_CALLWNDPROC, CallWndProcHook, HINSTANCE(), GetCurrentTask());
    ASSERT_TRUE(g_first);
    m_log.Create("w", WS_POPUP, RECT { 0, 0, 10, 10 });
    EXPECT_THAT(g_seen, ElementsAre("WM_NCCREATE from this task", "WM_NCCALCSIZE from this task",
                            "WM_CREATE from this task", "WM_SIZE from this task", "WM_MOVE from this task"));
}

TEST_F(HookTest, CallWndProcHookMaySubclassTheWindowBeingCreated)
{
    // Static because neither lambda below can capture. A null value also means that no window has
    // been subclassed yet.
    static WNDPROC original = nullptr;
    static std::vector<UINT> subclassed;
    subclassed.clear();
    g_first = SetWindowsHookEx(
        WH_CALLWNDPROC,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
            // Without the check on original, a second WM_NCCREATE would store the replacement
            // procedure as its own original, and CallWindowProc would then call it without end.
            if (cwp->message == WM_NCCREATE && !original) {
                WNDPROC sub = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                    subclassed.push_back(m);
                    return CallWindowProc(original, h, m, w, l);
                };
                original = reinterpret_cast<WNDPROC>(SetWindowLong(cwp->hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(sub)));
            }
            return CallNextHookEx(g_first, code, wParam, lParam);
        },
        HINSTANCE(), GetCurrentTask());
    HWND hwnd = m_log.Create("w", WS_POPUP, RECT { 0, 0, 10, 10 });
    EXPECT_TRUE(IsWindow(hwnd));
    // WM_CREATE comes after WM_NCCREATE, so seeing it here shows that the swap took effect within
    // the same creation.
    EXPECT_THAT(subclassed, Contains(WM_CREATE));
    // The static outlives the test; left set, it would keep a repeated run from subclassing its
    // window.
    original = nullptr;
}

TEST_F(HookTest, HookOfAnotherTaskSeesTheMessagesSentToThatTask)
{
    HWND peer = m_log.StartPeer();
    HWND mine = m_log.Create("mine", WS_POPUP, RECT { 0, 0, 1, 1 });
    // The hook is tied to the peer's task, although the test's own task installs it.
    g_first = SetWindowsHookEx(WH_CALLWNDPROC, CallWndProcHook, HINSTANCE(), GetWindowTask(peer));
    SendMessage(mine, WM_USER, 0, 0);
    EXPECT_THAT(g_seen, IsEmpty()) << "the test's own messages are not the peer's";
    // The receiver's task decides whether the hook runs, and the sender decides wParam. The test
    // sends this one, so the record says "from another task".
    SendMessage(peer, WM_USER, 0, 0);
    EXPECT_THAT(g_seen, ElementsAre("WM_USER from another task"));
}

TEST_F(HookTest, NewestHookIsCalledFirstAndPassesOnThroughCallNextHookEx)
{
    static bool pass;
    // Set apart from the declaration, since a static's initializer would run only once in the
    // process.
    pass = true;
    g_first = SetWindowsHookEx(
        WH_MSGFILTER,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            g_seen.push_back("older " + std::to_string(code));
            // The added 1 keeps the answer nonzero: if the end of the chain gives 0, this hook
            // returns 1, the newer one hands that back and CallMsgFilter reports the message as
            // taken.
            return CallNextHookEx(g_first, code, wParam, lParam) + 1;
        },
        HINSTANCE(), GetCurrentTask());
    g_second = SetWindowsHookEx(
        WH_MSGFILTER,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            g_seen.push_back("newer " + std::to_string(code));
            // With pass false the chain stops here: the older hook is not called, and the 1 alone
            // makes CallMsgFilter return true.
            return pass ? CallNextHookEx(g_second, code, wParam, lParam) : 1;
        },
        HINSTANCE(), GetCurrentTask());
    MSG msg;
    EXPECT_TRUE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    EXPECT_THAT(g_seen, ElementsAre("newer 0", "older 0"));
    g_seen.clear();
    pass = false;
    EXPECT_TRUE(CallMsgFilter(&msg, MSGF_MENU));
    EXPECT_THAT(g_seen, ElementsAre("newer 2"));
    g_seen.clear();
    EXPECT_TRUE(UnhookWindowsHookEx(g_second));
    EXPECT_FALSE(UnhookWindowsHookEx(g_second));
    // Cleared so that TearDown does not hand over a handle that was already removed.
    g_second = HHOOK();
    EXPECT_TRUE(CallMsgFilter(&msg, MSGF_MENU));
    EXPECT_THAT(g_seen, ElementsAre("older 2"));
}

TEST_F(HookTest, MessageFilterWithoutHooksTakesNothing)
{
    MSG msg;
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    EXPECT_FALSE(SetWindowsHookEx(WH_CBT, CallWndProcHook, HINSTANCE(), GetCurrentTask())) << "a kind never called";
}

TEST_F(HookTest, GetMessageHookMayChangeTheMessage)
{
    HWND hwnd = m_log.Create("w", WS_POPUP, RECT { 0, 0, 10, 10 });
    g_first = SetWindowsHookEx(
        WH_GETMESSAGE,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            // lParam points to the MSG being fetched, so a change made here reaches the caller:
            // wParam is posted as 1 and read as 99.
            auto* msg = reinterpret_cast<MSG*>(lParam);
            if (msg->message == WM_USER)
                msg->wParam = 99;
            g_seen.push_back(wParam == PM_REMOVE ? "removed" : "left");
            return CallNextHookEx(g_first, code, wParam, lParam);
        },
        HINSTANCE(), GetCurrentTask());
    PostMessage(hwnd, WM_USER, 1, 0);
    MSG msg;
    // PM_NOREMOVE leaves the message queued, so the hook runs for it twice, first as "left" and
    // then, for the GetMessage below, as "removed".
    ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_USER, WM_USER, PM_NOREMOVE | PM_NOYIELD));
    ASSERT_TRUE(GetMessage(&msg, HWND(), WM_USER, WM_USER));
    EXPECT_EQ(msg.wParam, 99);
    EXPECT_THAT(g_seen, ElementsAre("left", "removed"));
}

TEST_F(HookTest, KeyboardHookSeesKeysAndMayThrowThemAway)
{
    HWND hwnd = m_log.Create("w", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 10, 10 });
    SetFocus(hwnd);
    g_first = SetWindowsHookEx(
        WH_KEYBOARD,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            // Bit 31 of lParam is set when the key is being released.
            g_seen.push_back(std::to_string(wParam) + (lParam & 0x80000000 ? " up" : " down"));
            CallNextHookEx(g_first, code, wParam, lParam);
            // A nonzero answer discards the key, whatever the next hook returned. Both halves of
            // X, code 88, are thrown away, so the window gets only the press of Y, code 89.
            return wParam == 'X';
        },
        HINSTANCE(), GetCurrentTask());
    m_log.Watch({ WM_KEYDOWN, WM_KEYUP });
    m_desktop.Key(0, 'X', true);
    m_desktop.Key(0, 'X', false);
    m_desktop.Key(0, 'Y', true);
    WindowTestLog::Pump();
    EXPECT_THAT(g_seen, ElementsAre("88 down", "88 up", "89 down"));
    EXPECT_THAT(m_log.Take(), ElementsAre("w WM_KEYDOWN"));
}

} // namespace
