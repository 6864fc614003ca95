// The manager's modal loop: its one end flag, the owner disabled and enabled again, nesting, and a
// loop whose dialog or owner goes away under it.

#include "RackTestSupport.h"
#include "TemplateBuilder.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"
#include "rack/QorDialog.h"

#include <gtest/gtest.h>

#include <functional>

using namespace rack::testing;

namespace {

// Runs real modal loops and steers them from inside. ScriptedProc posts kStep when a dialog is
// initialised, the loop dispatches it, and the test's g_script then ends the dialog, opens
// another, destroys the owner or posts a quit. What the loop returns is the main result checked. A
// test has to set g_script before it calls Run, because Run comes back only when the loop is over.
constexpr UINT kStep = WM_USER + 50;

// What the dialogs of a test do on each message; WM_INITDIALOG posts kStep to start the script.
std::function<void(HWND, UINT, WPARAM)> g_script;

BOOL ScriptedProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    // Posted, not sent, so that the script starts from the message loop and not in the middle of
    // WM_INITDIALOG.
    if (msg == WM_INITDIALOG)
        PostMessage(dialog, kStep, 0, 0);
    if (g_script)
        g_script(dialog, msg, wParam);
    return msg == WM_INITDIALOG;
}

class ModalDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module);
        ASSERT_TRUE(RegisterQorDlgClass(m_module));
        m_owner = CreateWindow("STATIC", "Owner", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, HWND(), HMENU(), m_module,
            nullptr);
    }
    // The scripts capture locals of the test by reference, and those are gone by now; a message
    // that arrives later must not reach them.
    void TearDown() override { g_script = nullptr; }

    int Run()
    {
        return RunModalDialogIndirect(m_module, m_template.Bytes(), m_owner, ScriptedProc);
    }

    platform::testing::TestDesktop m_desktop;
    HINSTANCE m_module = LoadRackTestModule();
    HWND m_owner;
    // The button is needed even where no test presses it: a template without items gets no
    // WM_INITDIALOG, so kStep would not be posted and the loop would wait for ever.
    TemplateBuilder m_template = std::move(
        TemplateBuilder(WS_POPUP | WS_CAPTION, 10, 10, 120, 60, "Modal").Item(10, 10, 50, 20, IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0x80, "OK"));
};

TEST_F(ModalDialogTest, TheFirstEndWinsAndTheOwnerIsEnabledAgain)
{
    bool ownerDisabled = false;
    g_script = [&](HWND dialog, UINT msg, WPARAM) {
        if (msg != kStep)
            return;
        // Has to be read inside the loop, since the owner is enabled again by the time Run
        // returns.
        ownerDisabled = !IsWindowEnabled(m_owner);
        EndModalDialog(dialog, 7);
        EndModalDialog(dialog, 9);
    };
    EXPECT_EQ(Run(), 7);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

TEST_F(ModalDialogTest, ADialogThatCannotBeMadeAnswersMinusOneWithTheOwnerUntouched)
{
    EXPECT_EQ(RunModalDialog(m_module, "NOSUCHDIALOG", m_owner, ScriptedProc), -1);
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

TEST_F(ModalDialogTest, NestedDialogsEndInnermostFirst)
{
    int inner = 0;
    int depth = 0;
    g_script = [&](HWND dialog, UINT msg, WPARAM) {
        if (msg != kStep)
            return;
        // Both dialogs share this script. The outer one's kStep makes depth 1 and blocks in the
        // nested call; the inner one's makes it 2 and ends with 2. Only then does the outer dialog
        // end with 1.
        if (++depth == 1) {
            inner = RunModalDialogIndirect(m_module, m_template.Bytes(), dialog, ScriptedProc);
            EndModalDialog(dialog, 1);
        } else {
            EndModalDialog(dialog, 2);
        }
    };
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(inner, 2);
}

TEST_F(ModalDialogTest, ALoopWhoseOwnerIsDestroyedEndsWithMinusOne)
{
    g_script = [&](HWND, UINT msg, WPARAM) {
        // Windows destroys owned windows along with their owner, so the dialog goes too and nobody
        // calls EndModalDialog; the loop has to notice by itself.
        if (msg == kStep)
            DestroyWindow(m_owner);
    };
    EXPECT_EQ(Run(), -1);
    EXPECT_FALSE(IsWindow(m_owner));
}

TEST_F(ModalDialogTest, AQuitEndsTheLoopAndStaysForTheProgramsLoop)
{
    g_script = [&](HWND, UINT msg, WPARAM) {
        if (msg == kStep)
            PostQuitMessage(3);
    };
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(IsWindowEnabled(m_owner));
    MSG msg;
    // The WM_QUIT must still be in the queue with its exit code 3, or the program's own loop would
    // keep running after the dialog.
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(ModalDialogTest, EnterPressesOkThroughTheDialogKeys)
{
    g_script = [&](HWND dialog, UINT msg, WPARAM wParam) {
        // The key goes to the button, not the dialog; the loop's keyboard handling has to turn it
        // into the WM_COMMAND that the script waits for.
        if (msg == kStep)
            PostMessage(GetDlgItem(dialog, IDOK), WM_KEYDOWN, VK_RETURN, 0);
        if (msg == WM_COMMAND && wParam == IDOK)
            EndModalDialog(dialog, 4);
    };
    EXPECT_EQ(Run(), 4);
}

} // namespace
