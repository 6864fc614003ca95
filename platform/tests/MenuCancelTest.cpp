// An open menu gives way to a box: a dialog or message box shown while another window's system
// menu is open closes that menu, takes the capture from it and keeps the activation, so the first
// click lands on the box.

#include "WindowTestLog.h"
#include "modules/TestDialogIds.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace platform::testing;

namespace {

constexpr int kFrameLeft = 40;
constexpr uint64_t kBoxDelayMs = 500;

enum class Opening { ClickOnSystemBox, AltSpace };
// Who shows the box: the hello program, started plainly, greets with a message box; the menu
// owner's own timer shows the case's box.
enum class Shower { OtherProgram, MenuOwnersTimer };

struct CancelCase {
    const char* name;
    Opening opening;
    Shower shower;
    LPARAM box;
    const char* caption; // the box's
    friend void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }
};

class MenuCancelTest : public ::testing::TestWithParam<CancelCase> {
protected:
    void OpenSystemMenu(HWND frame, Opening opening)
    {
        const uint64_t now = m_desktop.ElapsedMs();
        if (opening == Opening::ClickOnSystemBox) {
            RECT r;
            GetWindowRect(frame, &r);
            const POINT box { r.left + 8, r.top + 10 };
            m_desktop.MouseButton(now, VK_LBUTTON, true, box);
            m_desktop.MouseButton(now + 20, VK_LBUTTON, false, box);
        } else {
            m_desktop.Key(now, VK_MENU, true);
            m_desktop.Key(now + 10, VK_SPACE, true);
            m_desktop.Key(now + 20, VK_SPACE, false);
            m_desktop.Key(now + 30, VK_MENU, false);
        }
        m_desktop.Advance(100);
    }
    static bool MenuShown()
    {
        HWND popup = FindWindow("#32768", nullptr);
        return popup && IsWindowVisible(popup);
    }
    static std::string TextOf(HWND hwnd)
    {
        char text[64] = "";
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }

    TestDesktop m_desktop;
    WindowTestLog m_log;
};

TEST_P(MenuCancelTest, TheBoxClosesTheMenuAndTakesTheFirstClick)
{
    const CancelCase& c = GetParam();
    m_desktop.QueueMessageBoxAnswer(kAnswerByInput);
    HWND owner = m_log.StartPeer();
    SendMessage(owner, kPeerFrame, kFrameLeft, 0);
    const bool ownersTimer = c.shower == Shower::MenuOwnersTimer;
    if (ownersTimer)
        SendMessage(owner, kPeerBoxLater, kBoxDelayMs, c.box);
    m_desktop.RunUntilIdle();
    ASSERT_EQ(GetActiveWindow(), owner);

    OpenSystemMenu(owner, c.opening);
    ASSERT_TRUE(MenuShown()) << "the system menu is open";
    ASSERT_EQ(GetCapture(), owner);

    if (ownersTimer)
        m_desktop.Advance(kBoxDelayMs);
    else
        ASSERT_GE(WinExec("HELLO", SW_SHOWNORMAL), 32u);
    HWND box = GetActiveWindow();
    ASSERT_NE(box, owner) << "the box comes up active";
    ASSERT_EQ(TextOf(box), c.caption);
    EXPECT_FALSE(MenuShown()) << "the menu is closed";
    EXPECT_NE(GetCapture(), owner) << "the menu's capture is gone";

    m_desktop.ClickMiddleOf(GetDlgItem(box, IDOK));
    m_desktop.Advance(100);
    if (c.box == kPeerDialog) {
        char label[32] = "";
        GetDlgItemText(box, IDC_LABEL, label, sizeof label);
        EXPECT_EQ(std::string(label), "Pushed") << "the click reached the dialog's button";
        EXPECT_EQ(GetActiveWindow(), box) << "the dialog stays active";
        m_desktop.Key(m_desktop.ElapsedMs(), VK_ESCAPE, true);
        m_desktop.Key(m_desktop.ElapsedMs() + 20, VK_ESCAPE, false);
    } else {
        EXPECT_FALSE(IsWindow(box)) << "the click answered the box";
        if (ownersTimer) {
            EXPECT_EQ(TextOf(owner), "Answer 1");
        }
        if (IsWindow(box))
            m_desktop.Key(m_desktop.ElapsedMs(), VK_RETURN, true);
    }
    m_desktop.Advance(100);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_FALSE(FindWindow("#32768", nullptr)) << "the menu's loop has ended";
}

INSTANTIATE_TEST_SUITE_P(SystemMenus, MenuCancelTest,
    ::testing::Values(CancelCase { "MessageBoxOfAnotherProgramOverAClickedMenu", Opening::ClickOnSystemBox, Shower::OtherProgram, kPeerMessageBox, "Hello" },
        CancelCase { "MessageBoxOfAnotherProgramOverAKeyedMenu", Opening::AltSpace, Shower::OtherProgram, kPeerMessageBox, "Hello" },
        CancelCase { "DialogOfTheOwnersTimer", Opening::ClickOnSystemBox, Shower::MenuOwnersTimer, kPeerDialog, "Font" },
        CancelCase { "MessageBoxOfTheOwnersTimer", Opening::AltSpace, Shower::MenuOwnersTimer, kPeerMessageBox, "Peer" }),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

} // namespace
