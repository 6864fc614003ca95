// The help engine records each call and answers as it did when it found no help file.

#include "platform/Help.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

using platform::WinHelpCalls;

TEST(HelpTest, EveryCallIsRecordedAndAnsweredTrue)
{
    platform::testing::TestDesktop desktop;
    EXPECT_TRUE(WinHelp(HWND(WORD(5)), "KESMO.HLP", HELP_INDEX, 0));
    EXPECT_TRUE(WinHelp(HWND(WORD(5)), "KESMO.HLP", HELP_CONTEXT, 1234));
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

TEST(HelpTest, EachDesktopStartsWithNoCalls)
{
    platform::testing::TestDesktop desktop;
    EXPECT_TRUE(WinHelpCalls().empty());
}
