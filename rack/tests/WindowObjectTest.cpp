// Objects bound to windows at their first message, dialog objects in their slots.

#include "RackTestSupport.h"
#include "platform/Dialogs.h"
#include "platform/Hooks.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"
#include "rack/WindowObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace rack::testing;

namespace {

// The tests' own window class, registered in SetUp before any window object is created.
constexpr char kTestClass[] = "RackObjectTest";

// Records what reaches it; a test may act on a message through `onMessage`.
class LoggingWindow : public ObjectWindow {
public:
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Logged before the hook function or the default handling runs, so messages that a test
        // answers itself are recorded as well. During nested creation this keeps the order of
        // arrival.
        messages.push_back(msg);
        windows.push_back(hwnd);
        // Calling an empty std::function would throw, hence the outer check. An answer without a
        // value means that the message still goes to the default handling.
        if (onMessage)
            if (auto answer = onMessage(hwnd, msg))
                return *answer;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }

    std::vector<UINT> messages;
    std::vector<HWND> windows;
    std::function<std::optional<LRESULT>(HWND, UINT)> onMessage;
};

// Records messages and gives the same answer to each one. FALSE, the initial value, leaves them to
// the dialog manager.
class LoggingDialog : public ObjectDialog {
public:
    BOOL DlgProc(HWND, UINT msg, WPARAM, LPARAM) override
    {
        messages.push_back(msg);
        return answer;
    }

    std::vector<UINT> messages;
    BOOL answer = FALSE;
};

class WindowObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module);
        ASSERT_TRUE(RegisterObjectClass(kTestClass, 0, HICON(), HCURSOR(), HBRUSH(), nullptr, 0, 0));
    }

    // A window with a parent is made a child, so destroying the parent destroys it too; without
    // one it has to be a popup.
    HWND MakeWindow(LoggingWindow& object, HWND parent = HWND())
    {
        DWORD style = parent ? WS_CHILD : WS_POPUP;
        return object.Create(kTestClass, "Object", style, 0, 0, 50, 50, parent, HMENU(), nullptr);
    }

    // The object is parked first because the dialog's messages begin inside CreateDialog.
    // RakSlotDlgProc then binds the parked object to the dialog that sends the first of them.
    HWND MakeDialog(LoggingDialog& object)
    {
        ParkDialogObject(&object);
        return CreateDialog(m_module, "EMPTYDLG", HWND(), RakSlotDlgProc);
    }

    // Declared before the module so that the desktop exists when the module is loaded.
    platform::testing::TestDesktop m_desktop;
    HINSTANCE m_module = LoadRackTestModule();
};

bool Contains(const std::vector<UINT>& messages, UINT msg)
{
    return std::find(messages.begin(), messages.end(), msg) != messages.end();
}

TEST_F(WindowObjectTest, TheFirstMessageBindsTheWindowSoItsObjectSeesItsCreation)
{
    LoggingWindow object;
    HWND hwnd = MakeWindow(object);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(object.Window(), hwnd);
    auto ncCreate = std::find(object.messages.begin(), object.messages.end(), WM_NCCREATE);
    auto create = std::find(object.messages.begin(), object.messages.end(), WM_CREATE);
    ASSERT_NE(ncCreate, object.messages.end());
    // Both positions come from the same log, so the smaller iterator is the earlier message.
    EXPECT_LT(ncCreate, create);
    // The binding is kept in the window's extra bytes: the object's address at offset 0 and a
    // marker at offset 4 that identifies a bound window.
    EXPECT_EQ(GetWindowLong(hwnd, 4), kObjectWindowMarker);
    EXPECT_EQ(GetWindowLong(hwnd, 0), reinterpret_cast<LONG_PTR>(&object));
    DestroyWindow(hwnd);
}

TEST_F(WindowObjectTest, AWindowCreatedInsideAnothersCreationTakesItsOwnObject)
{
    LoggingWindow outer;
    LoggingWindow inner;
    HWND innerWindow;
    outer.onMessage = [&](HWND hwnd, UINT msg) -> std::optional<LRESULT> {
        if (msg == WM_CREATE)
            innerWindow = MakeWindow(inner, hwnd);
        return std::nullopt;
    };
    HWND outerWindow = MakeWindow(outer);
    ASSERT_TRUE(outerWindow);
    ASSERT_TRUE(innerWindow);
    EXPECT_EQ(inner.Window(), innerWindow);
    EXPECT_EQ(outer.Window(), outerWindow);
    // A message that arrived under another handle would mean that the inner object had been bound
    // to, or called for, the outer window.
    for (HWND seen : inner.windows)
        EXPECT_EQ(seen, innerWindow);
    // After the nested creation each window must still lead to its own object, so the message
    // appears in the outer log alone.
    SendMessage(outerWindow, WM_USER, 0, 0);
    EXPECT_EQ(outer.messages.back(), WM_USER);
    EXPECT_FALSE(Contains(inner.messages, WM_USER));
    // The inner window is a child and is destroyed along with this one, while both objects are
    // still alive.
    DestroyWindow(outerWindow);
}

// While the new window's object is still pending, a message to a bound window reaches that
// window's own object, and the pending object still goes to the new window.
LoggingWindow* g_bound = nullptr;
HWND g_boundWindow;
bool g_sentWhilePending = false;

// A WH_CALLWNDPROC hook runs before the window procedure sees a sent message. That makes it
// possible to act after the new window exists but before its first message has bound it.
LRESULT SendToBoundWindowFirst(int code, WPARAM wParam, LPARAM lParam)
{
    auto* call = reinterpret_cast<CWPSTRUCT*>(lParam);
    if (!g_sentWhilePending && call->hwnd != g_boundWindow) {
        // Set before sending, because the SendMessage below enters this hook again. It also limits
        // the extra message to one per test.
        g_sentWhilePending = true;
        SendMessage(g_boundWindow, WM_USER + 7, 0, 0);
    }
    return CallNextHookEx(HHOOK(), code, wParam, lParam);
}

TEST_F(WindowObjectTest, ABoundWindowKeepsItsObjectWhileAnotherIsPending)
{
    LoggingWindow first;
    // Created before the hook is installed, so that its own creation messages do not trigger the
    // extra message.
    g_boundWindow = MakeWindow(first);
    g_bound = &first;
    g_sentWhilePending = false;
    // Limited to the current task, so messages sent by other tasks do not set it off.
    HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, SendToBoundWindowFirst, HINSTANCE(), GetCurrentTask());
    LoggingWindow second;
    HWND secondWindow = MakeWindow(second);
    // Removed before the checks, since a failed ASSERT returns at once and would leave the hook
    // installed.
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(g_sentWhilePending);
    EXPECT_EQ(first.messages.back(), WM_USER + 7);
    EXPECT_FALSE(Contains(second.messages, WM_USER + 7));
    EXPECT_EQ(second.Window(), secondWindow);
    EXPECT_TRUE(Contains(second.messages, WM_NCCREATE));
    DestroyWindow(secondWindow);
    DestroyWindow(g_boundWindow);
}

TEST_F(WindowObjectTest, TheWindowProceduresAnswerPassesWhole)
{
    LoggingWindow object;
    object.onMessage = [](HWND, UINT msg) -> std::optional<LRESULT> {
        // The value needs more than 16 bits, so an answer cut to a word on its way back would be
        // noticed.
        if (msg == WM_USER)
            return static_cast<LRESULT>(0x12345678);
        return std::nullopt;
    };
    HWND hwnd = MakeWindow(object);
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0x12345678);
    DestroyWindow(hwnd);
}

TEST_F(WindowObjectTest, AFailedCreationLeavesTheObjectWithoutAWindow)
{
    LoggingWindow object;
    object.onMessage = [](HWND, UINT msg) -> std::optional<LRESULT> {
        if (msg == WM_CREATE)
            return -1;
        return std::nullopt;
    };
    EXPECT_FALSE(MakeWindow(object));
    EXPECT_FALSE(object.Window());
    // Nothing stays pending for the next window.
    LoggingWindow next;
    HWND hwnd = MakeWindow(next);
    // If the failed object had stayed pending, this window would have been bound to it instead.
    EXPECT_EQ(next.Window(), hwnd);
    DestroyWindow(hwnd);
}

TEST_F(WindowObjectTest, AWindowMadeWithoutItsObjectGetsTheDefaultHandling)
{
    HWND hwnd = CreateWindow(kTestClass, "Stray", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), m_module, nullptr);
    ASSERT_TRUE(hwnd);
    // No object was pending when the first message came, so the extra bytes keep their initial
    // zero and messages fall through to the default handling.
    EXPECT_EQ(GetWindowLong(hwnd, 0), 0);
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
    DestroyWindow(hwnd);
}

TEST_F(WindowObjectTest, DialogsTakeTheLowestFreeSlotAndGiveItBackAfterNcDestroy)
{
    LoggingDialog a, b, c;
    HWND da = MakeDialog(a);
    HWND db = MakeDialog(b);
    ASSERT_TRUE(da && db);
    // DWL_USER holds the slot number in the low word and a fixed tag in the high word. The tag is
    // what tells a bound dialog from one that uses the field otherwise.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(da, DWL_USER)), MAKELONG(0, kObjectDialogTag));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(db, DWL_USER)), MAKELONG(1, kObjectDialogTag));
    EXPECT_EQ(a.Window(), da);
    DestroyWindow(da);
    // The slot may be released only after this last message has been delivered, or the object
    // would miss it.
    EXPECT_EQ(a.messages.back(), WM_NCDESTROY) << "WM_NCDESTROY still reaches the object";
    HWND dc = MakeDialog(c);
    // Slot 1 is still taken by the second dialog, so the search starts again from the bottom
    // instead of continuing at 2.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(dc, DWL_USER)), MAKELONG(0, kObjectDialogTag)) << "slot 0 reused";
    DestroyWindow(db);
    DestroyWindow(dc);
}

TEST_F(WindowObjectTest, The32ndDialogTakesSlot31AndA33rdStaysUnbound)
{
    // Each object is allocated separately, so its address stays the same while the vector grows
    // and dialogs are already bound to it.
    std::vector<std::unique_ptr<LoggingDialog>> objects;
    std::vector<HWND> dialogs;
    for (int i = 0; i < kObjectSlotCount; ++i) {
        objects.push_back(std::make_unique<LoggingDialog>());
        dialogs.push_back(MakeDialog(*objects.back()));
    }
    // Slots count from 0, so the last of 32 is number 31.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(dialogs.back(), DWL_USER)), MAKELONG(31, kObjectDialogTag));
    LoggingDialog extra;
    HWND extraDialog = MakeDialog(extra);
    EXPECT_FALSE(extra.Window()) << "its creator sees that no slot was left";
    EXPECT_TRUE(extra.messages.empty());
    // The dialog itself is created even with no slot left; only the binding is absent, so its user
    // field does not carry the tag.
    EXPECT_NE(HIWORD(static_cast<DWORD>(GetWindowLong(extraDialog, DWL_USER))), kObjectDialogTag);
    DestroyWindow(extraDialog);
    for (HWND dialog : dialogs)
        DestroyWindow(dialog);
}

TEST_F(WindowObjectTest, ACallWithoutParkedObjectOrTagAnswersFalseAndBindsNothing)
{
    // Created without a dialog procedure, so nothing has bound it before the direct call below.
    HWND dialog = CreateDialog(m_module, "EMPTYDLG", HWND(), nullptr);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(RakSlotDlgProc(dialog, WM_USER, 0, 0), FALSE);
    // The field must stay zero: a call that finds neither a parked object nor a tag may not claim
    // a slot.
    EXPECT_EQ(GetWindowLong(dialog, DWL_USER), 0);
    DestroyWindow(dialog);
}

TEST_F(WindowObjectTest, TheDialogProceduresAnswerIsSixteenBits)
{
    LoggingDialog object;
    object.answer = 0x12345;
    HWND dialog = MakeDialog(object);
    // Only the low word of the answer survives: 0x12345 & 0xFFFF = 0x2345. Window objects differ
    // here, as their answers pass at full width.
    EXPECT_EQ(RakSlotDlgProc(dialog, WM_USER, 0, 0), 0x2345);
    DestroyWindow(dialog);
}

TEST_F(WindowObjectTest, TheBaseClassIsRegisteredWithEightBytesForTheBinding)
{
    ASSERT_TRUE(RegisterRakBaseClass());
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(m_module, kRakBaseClassName, &wc));
    // Enough room for the binding, whose object address begins at offset 0 and whose marker begins
    // at offset 4.
    EXPECT_EQ(wc.cbWndExtra, 8);
    EXPECT_EQ(wc.style, CS_DBLCLKS);
    // A class brush may be given as a system colour index plus one; 6 is COLOR_WINDOW + 1.
    EXPECT_EQ(wc.hbrBackground, HBRUSH(6));
    EXPECT_EQ(wc.lpfnWndProc, RakBaseWndProc);
    // The registration takes the class name as an argument, so the same class can exist under both
    // names at once.
    ASSERT_TRUE(RegisterRakBaseClass(kQelBaseClassName)) << "the sequencer's name for it";
    EXPECT_TRUE(GetClassInfo(m_module, kQelBaseClassName, &wc));
}

} // namespace
