// BRISANTA run as a program on the test desktop: the frame with its main panel, the splash, the
// refusals at start-up and the close that remembers the unit order.

#include "DialogTestSupport.h"
#include "FrontPanelTestSupport.h"

#include "platform/Display.h"
#include "platform/Profile.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

using namespace frontpanel::testing;

namespace {

class BrisantaProgramTest : public ::testing::Test {
protected:
    // WinExec answers below 32 on an error. Running until idle lets the new program build its
    // windows before the frame is looked for; the handle is null if none appeared, so the caller
    // must check it.
    HWND Start()
    {
        EXPECT_GE(WinExec("BRISANTA", SW_SHOWNORMAL), 32u);
        m_desktop.RunUntilIdle();
        return FindFrame();
    }
    // Posted, so the program takes the close in its own message loop. The wait ends after 5
    // seconds of desktop time at the latest, and the caller checks that the frame is gone.
    void Close(HWND frame)
    {
        PostMessage(frame, WM_CLOSE, 0, 0);
        m_desktop.RunUntil([] { return !FindFrame(); }, m_desktop.ElapsedMs() + 5000);
    }

    platform::testing::TestDesktop m_desktop;
};

TEST_F(BrisantaProgramTest, StartsWithTheMainPanelAndRemembersTheOrderOnClose)
{
    HWND frame = Start();
    ASSERT_TRUE(frame);
    char caption[32] = "";
    GetWindowText(frame, caption, sizeof caption);
    EXPECT_STREQ(caption, "Brisanta");
    HWND main = PanelAt(frame, 0);
    ASSERT_TRUE(main);
    RECT r;
    GetClientRect(main, &r);
    EXPECT_EQ(r.right, 550);
    EXPECT_EQ(r.bottom, 42);
    // Long enough for the splash to close, so it is not in the screenshot.
    m_desktop.Advance(3000);
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("brisanta-main.png").c_str()));
    Close(frame);
    EXPECT_FALSE(FindFrame());
    char order[32] = "";
    // The empty default makes a missing entry fail the comparison.
    GetPrivateProfileString("Main Settings", "Component Order", "", order, sizeof order, "BRISANTA.INI");
    EXPECT_STREQ(order, "1,2,3,4") << "every unit below the main panel, the mixer first";
}

} // namespace
