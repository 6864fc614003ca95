// The help engine records each call and answers as it did when it found no help file, telling the
// user so.

#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

using platform::WinHelpCalls;

// Checks WinHelp through what it leaves behind: the list from WinHelpCalls, which keeps the calls
// in order with their arguments, and the message boxes the test desktop caught. Each test makes
// its own TestDesktop before it does anything else.
TEST(HelpTest, EveryCallIsRecordedAndAnsweredTrue)
{
    platform::testing::TestDesktop desktop;
    EXPECT_TRUE(WinHelp(HWND(WORD(5)), "KESMO.HLP", HELP_INDEX, 0));
    EXPECT_TRUE(WinHelp(HWND(WORD(5)), "KESMO.HLP", HELP_CONTEXT, 1234));
    // A quit names no file, yet it is recorded and answered TRUE like the requests that do.
    EXPECT_TRUE(WinHelp(HWND(WORD(5)), "", HELP_QUIT, 0));
    const auto& calls = WinHelpCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].file, "KESMO.HLP");
    EXPECT_EQ(calls[0].command, HELP_INDEX);
    EXPECT_EQ(calls[1].data, 1234u);
    EXPECT_EQ(calls[2].command, HELP_QUIT);
    EXPECT_EQ(calls[2].file, "");
    EXPECT_EQ(calls[2].hwnd, HWND(WORD(5)));
}

TEST(HelpTest, AskedToShowAFileItSaysOverTheCallerThatItCannotFindIt)
{
    platform::testing::TestDesktop desktop;
    const HWND caller = CreateWindow("#32770", "Caller", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND(), HMENU(),
        HINSTANCE(), nullptr);
    WinHelp(caller, "C:\\QOR\\KESMO.HLP", HELP_INDEX, 0);
    // Sent as well so that the count of one below shows both that the index request raised a box
    // and that the quit added none.
    WinHelp(caller, "", HELP_QUIT, 0);
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u) << "quitting shows nothing";
    const platform::testing::MessageBoxCall& box = desktop.MessageBoxes()[0];
    EXPECT_EQ(box.owner, caller);
    EXPECT_EQ(box.text, "Cannot find the help file C:\\QOR\\KESMO.HLP.");
    // The style can carry button bits too, so only the icon bits are compared.
    EXPECT_EQ(box.style & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
    DestroyWindow(caller);
}

TEST(HelpTest, EachDesktopStartsWithNoCalls)
{
    platform::testing::TestDesktop desktop;
    EXPECT_TRUE(WinHelpCalls().empty());
}
