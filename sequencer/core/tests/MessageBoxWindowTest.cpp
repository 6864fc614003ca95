// The message box's window side: the "Don't display" switch on the real box, the key it writes, and
// the face the sequencer paints behind its boxes and panes.

#include "CoreTest.h"

#include "sequencer/core/MessageBoxWindow.h"
#include "sequencer/core/SettingsStore.h"

#include "platform/Dialogs.h"
#include "platform/Display.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "platform/testing/MessageBoxResponder.h"
#include "platform/testing/Screenshots.h"

#include <string>
#include <vector>

namespace {

// Sent to the switch with 1 as the first parameter, this turns it on as a click would, without any
// mouse input.
constexpr UINT kSetState = WM_USER + 1;

// What the test saw of a box while it was up.
struct SeenBox {
    int shown = 0;
    RECT box {};
    RECT ok {};
    // Stays an empty rectangle, like the text below, when the box came up without a switch.
    RECT swi {};
    std::string switchText;
};

class MessageBoxWindowTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        m_fadro = LoadLibrary("FADRO");
        // LoadLibrary reports failure as a value below 32, so the handle's value is compared and
        // not merely tested for null.
        ASSERT_GE(m_fadro.value, 32) << "the switch is FADRO's";
    }
    void TearDown() override
    {
        // The responder may hold references to locals of the test body, which are gone by now, so
        // it is removed before anything else is torn down.
        platform::testing::SetMessageBoxResponder(nullptr);
        CoreTest::TearDown();
    }

    // Answers OK after noting the box and, when asked, turning the switch on.
    void Respond(SeenBox& seen, bool check, const std::string& screenshot = "")
    {
        // The record is captured by reference and must outlive the responder; the other two are
        // copied because the responder runs after this function has returned.
        platform::testing::SetMessageBoxResponder([&seen, check, screenshot](const platform::testing::MessageBoxCall&) {
            ++seen.shown;
            const MessageBoxState* state = CurrentMessageBox();
            GetWindowRect(state->box, &seen.box);
            GetWindowRect(GetDlgItem(state->box, IDOK), &seen.ok);
            if (state->checkBox) {
                GetWindowRect(state->checkBox, &seen.swi);
                char text[64] = "";
                GetWindowText(state->checkBox, text, sizeof text);
                seen.switchText = text;
                if (check)
                    SendMessage(state->checkBox, kSetState, 1, 0);
                // Paints the box at once, so that a screenshot taken next shows the switch in its
                // new state.
                UpdateWindow(state->box);
            }
            if (!screenshot.empty()) {
                EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath(screenshot).c_str()));
            }
            return IDOK;
        });
    }

    // Reads the key a message number is suppressed by. A missing key comes back as the empty
    // default, the same as an empty one.
    static std::string SuppressionKey(UINT number)
    {
        char text[16] = "";
        ReadIndexedSetting(CFG_DISABLE, static_cast<int>(number), "", text, sizeof text);
        return text;
    }

    HINSTANCE m_fadro;
};

TEST_F(MessageBoxWindowTest, CheckingTheSwitchWritesTheKeyAndTheNextCallShowsNoBox)
{
    SeenBox seen;
    Respond(seen, true, "kesmo-dont-display.png");
    EXPECT_EQ(MessageBoxId(m_mainWindow, 11329, MB_OK | MB_ICONEXCLAMATION, MBO_SUPPRESSIBLE), IDOK);
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.switchText, "Don't display this message in the future.");
    EXPECT_EQ(SuppressionKey(11329), "true");

    // The responder is still installed, so a box that did come up would raise the count to 2.
    EXPECT_EQ(MessageBoxId(m_mainWindow, 11329, MB_OK | MB_ICONEXCLAMATION, MBO_SUPPRESSIBLE), IDOK);
    EXPECT_EQ(seen.shown, 1) << "suppressed";
}

// The same message is shown without and with the switch, and positions are compared relative to
// each box's top, so it doesn't matter where on the screen each one lands.
TEST_F(MessageBoxWindowTest, TheSwitchSitsWhereTheButtonsWereInTwoMoreMenuHeights)
{
    SeenBox plain;
    Respond(plain, false);
    MessageBoxId(m_mainWindow, 11329, MB_OK, 0);
    SeenBox offered;
    Respond(offered, false);
    MessageBoxId(m_mainWindow, 11329, MB_OK, MBO_SUPPRESSIBLE);

    // With a menu height of 20, say, the box grows by 40 and OK moves down by 40; the switch must
    // lie inside the 40 pixels that opened above OK.
    const int menu = GetSystemMetrics(SM_CYMENU);
    EXPECT_EQ(offered.box.bottom - offered.box.top, plain.box.bottom - plain.box.top + 2 * menu);
    EXPECT_EQ(offered.ok.top - offered.box.top, plain.ok.top - plain.box.top + 2 * menu);
    EXPECT_GE(offered.swi.top, offered.ok.top - 2 * menu);
    EXPECT_LT(offered.swi.bottom, offered.ok.top);
    // The left margin less the right margin; zero means that both are equal.
    EXPECT_EQ((offered.swi.left - offered.box.left) - (offered.box.right - offered.swi.right), 0)
        << "centred in the box";
    EXPECT_EQ(SuppressionKey(11329), "") << "left off, the switch writes nothing";
}

// A question that comes while a box is up, as one a close asked for during a question brings, is
// shown over that box and dressed alike; once it goes, the box under it is current again and keeps
// its own switch.
TEST_F(MessageBoxWindowTest, ABoxShownOverAnotherIsDressedAndTheOneUnderItKeepsItsSwitch)
{
    std::vector<UINT> dressed; // the message number of each box that showed its switch
    // This responder is entered a second time from within itself. The outer run has recorded one
    // number and opens the second box; the inner run finds two numbers and goes straight to
    // IDCANCEL, which ends the nesting.
    platform::testing::SetMessageBoxResponder([&](const platform::testing::MessageBoxCall&) {
        const MessageBoxState* state = CurrentMessageBox();
        if (state->checkBox)
            dressed.push_back(state->messageNumber);
        if (dressed.size() == 1) {
            EXPECT_EQ(MessageBoxId(m_mainWindow, 11535, MB_OKCANCEL, MBO_SUPPRESSIBLE), IDCANCEL);
            EXPECT_EQ(CurrentMessageBox(), state) << "the box under it is current again";
            // Turned on only after the inner box has gone, which shows that the outer box's switch
            // still works and is the one read when that box closes.
            SendMessage(state->checkBox, kSetState, 1, 0);
            return IDOK;
        }
        return IDCANCEL;
    });
    EXPECT_EQ(MessageBoxId(m_mainWindow, 11329, MB_OK, MBO_SUPPRESSIBLE), IDOK);
    EXPECT_EQ(dressed, (std::vector<UINT> { 11329, 11535 }));
    EXPECT_EQ(SuppressionKey(11329), "true") << "the first box's switch, read as it went";
    EXPECT_EQ(SuppressionKey(11535), "");
    EXPECT_EQ(CurrentMessageBox(), nullptr);
}

TEST_F(MessageBoxWindowTest, TheFaceIsRaisedAndFramedChildrenSunken)
{
    // A popup without a border has a client area as large as the window, so the pixel coordinates
    // below count from the window's own corner: 0 to 119 across and 0 to 79 down.
    HWND window
        = CreateWindow("#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, HWND(), HMENU(), HINSTANCE(), nullptr);
    // Covers pixels 20 to 59 across and 20 to 39 down, so its frame lies just outside, with
    // corners at 19, 19 and 60, 40. Sunken means shadow at the top left and highlight at the
    // bottom right, the reverse of the window's edge.
    HWND button
        = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE, 20, 20, 40, 20, window, HMENU(1), HINSTANCE(), nullptr);
    HWND label
        = CreateWindow("STATIC", "x", WS_CHILD | WS_VISIBLE, 70, 20, 30, 20, window, HMENU(2), HINSTANCE(), nullptr);
    ASSERT_TRUE(button && label);
    HDC dc = GetDC(window);
    EXPECT_EQ(PaintDialogFace(window, dc), 1);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(GetPixel(dc, 0, 0), highlight);
    EXPECT_EQ(GetPixel(dc, 1, 1), highlight) << "a window that is no child gets a second edge";
    EXPECT_EQ(GetPixel(dc, 119, 79), shadow);
    EXPECT_EQ(GetPixel(dc, 118, 78), shadow);
    EXPECT_EQ(GetPixel(dc, 90, 60), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, 19, 19), shadow) << "sunken around the button";
    EXPECT_EQ(GetPixel(dc, 60, 40), highlight);
    EXPECT_EQ(GetPixel(dc, 69, 19), GetSysColor(COLOR_BTNFACE)) << "no frame around a static";
    ReleaseDC(window, dc);
    // Destroys the button and the label along with their parent.
    DestroyWindow(window);
}

} // namespace
