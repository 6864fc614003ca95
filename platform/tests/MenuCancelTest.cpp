// An open menu gives way when the activation leaves its window: a dialog or message box shown over
// it, another program's window made active or the idle saver's sky closes that menu and takes the
// capture from it, so the first click or move lands where the user sees it. When the sky ends, the
// window it covered is active again, caption and keys alike.

#include "WindowTestLog.h"
#include "modules/TestDialogIds.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/Menus.h"
#include "platform/Painting.h"
#include "platform/Profile.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace platform::testing;

namespace {

// Opens a window's menu, takes the activation away from that window and checks that the menu lets
// go: its pop-up disappears, the capture leaves the owner, and the menu's own message loop ends.
// MenuCancelFixture starts the peer program's window and opens its system menu; the tests built on
// it then bring up a box, another window or the screen saver. Time moves only when a test advances
// the desktop, so input is queued with time stamps and takes effect on the next Advance or run.
constexpr int kFrameLeft = 40;
// Longer than the 100 ms OpenSystemMenu lets pass, so the menu is already open when the owner's
// timer shows the box.
constexpr uint64_t kBoxDelayMs = 500;

// The two ways to open a system menu, by mouse and by keyboard.
enum class Opening { ClickOnSystemBox, AltSpace };
// Who shows the box: the hello program, started plainly, greets with a message box; the menu
// owner's own timer shows the case's box.
enum class Shower { OtherProgram, MenuOwnersTimer };

// One row of the box test. The box value is sent to the peer only when its own timer shows the
// box; in every row it also decides which checks follow the click. PrintTo lets a failure show the
// row's name instead of raw bytes.
struct CancelCase {
    const char* name;
    Opening opening;
    Shower shower;
    LPARAM box;
    const char* caption; // the box's
    friend void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }
};

// Holds what the menu tests share. The log is declared after the desktop and so is destroyed
// before it.
class MenuCancelFixture : public ::testing::Test {
protected:
    // The peer program's window as a visible frame, active.
    HWND StartFramedPeer()
    {
        HWND owner = m_log.StartPeer();
        SendMessage(owner, kPeerFrame, kFrameLeft, 0);
        // Lets the peer's window settle before its activation is checked, since later steps depend
        // on it being the active one.
        m_desktop.RunUntilIdle();
        EXPECT_EQ(GetActiveWindow(), owner);
        return owner;
    }
    // Queues the whole gesture with times counted from now, then lets 100 ms pass. The last event
    // is due after 20 or 30 ms, so the menu is up on return.
    void OpenSystemMenu(HWND frame, Opening opening)
    {
        const uint64_t now = m_desktop.ElapsedMs();
        if (opening == Opening::ClickOnSystemBox) {
            RECT r;
            GetWindowRect(frame, &r);
            // A point just inside the top left corner of the frame, where the system box lies.
            const POINT box { r.left + 8, r.top + 10 };
            m_desktop.MouseButton(now, VK_LBUTTON, true, box);
            m_desktop.MouseButton(now + 20, VK_LBUTTON, false, box);
        } else {
            // Alt must still be down when Space is pressed, so it is released last.
            m_desktop.Key(now, VK_MENU, true);
            m_desktop.Key(now + 10, VK_SPACE, true);
            m_desktop.Key(now + 20, VK_SPACE, false);
            m_desktop.Key(now + 30, VK_MENU, false);
        }
        m_desktop.Advance(100);
    }
    // "#32768" is the window class Windows gives to menu pop-ups. A pop-up that exists but is
    // hidden counts as not shown; the tests ask FindWindow directly when they want to know that it
    // is gone altogether.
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

class MenuCancelTest : public MenuCancelFixture, public ::testing::WithParamInterface<CancelCase> { };

TEST_P(MenuCancelTest, TheBoxClosesTheMenuAndTakesTheFirstClick)
{
    const CancelCase& c = GetParam();
    // Set before any box can appear, so that it waits for the click made below.
    m_desktop.QueueMessageBoxAnswer(kAnswerByInput);
    HWND owner = StartFramedPeer();
    const bool ownersTimer = c.shower == Shower::MenuOwnersTimer;
    if (ownersTimer)
        SendMessage(owner, kPeerBoxLater, kBoxDelayMs, c.box);

    OpenSystemMenu(owner, c.opening);
    ASSERT_TRUE(MenuShown()) << "the system menu is open";
    // An open menu holds the mouse for its owner. Checking this first gives the later check, that
    // the capture has gone, its meaning.
    ASSERT_EQ(GetCapture(), owner);

    if (ownersTimer)
        m_desktop.Advance(kBoxDelayMs);
    else
        ASSERT_GE(WinExec("HELLO", SW_SHOWNORMAL), 32u);
    // The box is found as whatever window is active now, which also proves that it took the
    // activation.
    HWND box = GetActiveWindow();
    ASSERT_NE(box, owner) << "the box comes up active";
    ASSERT_EQ(TextOf(box), c.caption);
    EXPECT_FALSE(MenuShown()) << "the menu is closed";
    EXPECT_NE(GetCapture(), owner) << "the menu's capture is gone";

    // The click is aimed at the box's own button. If the menu still had the capture, this first
    // click would go to the menu instead.
    m_desktop.ClickMiddleOf(GetDlgItem(box, IDOK));
    m_desktop.Advance(100);
    // The dialog stays open after its button is pushed and only changes a label, so Escape has to
    // close it. A message box closes on the click itself.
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
            // The peer puts the box's result in its title; 1 is IDOK, the button that was clicked.
            EXPECT_EQ(TextOf(owner), "Answer 1");
        }
        // Reached with a living box only if the click did not answer it; Enter then closes it, so
        // the rest of the test can go on.
        if (IsWindow(box))
            m_desktop.Key(m_desktop.ElapsedMs(), VK_RETURN, true);
    }
    m_desktop.Advance(100);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_FALSE(FindWindow("#32768", nullptr)) << "the menu's loop has ended";
}

// The last argument turns each row into a test name, so the names must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(SystemMenus, MenuCancelTest,
    ::testing::Values(CancelCase { "MessageBoxOfAnotherProgramOverAClickedMenu", Opening::ClickOnSystemBox, Shower::OtherProgram, kPeerMessageBox, "Hello" },
        CancelCase { "MessageBoxOfAnotherProgramOverAKeyedMenu", Opening::AltSpace, Shower::OtherProgram, kPeerMessageBox, "Hello" },
        CancelCase { "DialogOfTheOwnersTimer", Opening::ClickOnSystemBox, Shower::MenuOwnersTimer, kPeerDialog, "Font" },
        CancelCase { "MessageBoxOfTheOwnersTimer", Opening::AltSpace, Shower::MenuOwnersTimer, kPeerMessageBox, "Peer" }),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

// What takes the activation from the menu's owner: something of another program.
enum class Taker { SetActiveWindow, ShowWindow, NewProgramsWindow };

// One way of taking the activation, with the name its test carries.
struct TakerCase {
    const char* name;
    Taker taker;
    friend void PrintTo(const TakerCase& c, std::ostream* os) { *os << c.name; }
};

class ActivationElsewhereTest : public MenuCancelFixture, public ::testing::WithParamInterface<TakerCase> { };

TEST_P(ActivationElsewhereTest, TheMenuOfTheWindowLeftEnds)
{
    m_desktop.InstallScreenSavers();
    // Created without WS_VISIBLE, so it does not compete for the activation until the case shows
    // it.
    HWND mine = m_log.Create("mine", WS_OVERLAPPEDWINDOW, RECT { 400, 300, 700, 500 });
    HWND owner = StartFramedPeer();
    OpenSystemMenu(owner, Opening::ClickOnSystemBox);
    ASSERT_TRUE(MenuShown());

    HWND taker = mine;
    switch (GetParam().taker) {
    case Taker::SetActiveWindow:
        // Showing the window without activating it leaves SetActiveWindow as the only thing that
        // can take the activation in this case.
        ShowWindow(mine, SW_SHOWNOACTIVATE);
        SetActiveWindow(mine);
        break;
    case Taker::ShowWindow:
        ShowWindow(mine, SW_SHOWNORMAL);
        break;
    case Taker::NewProgramsWindow:
        ASSERT_GE(WinExec("NIGHTSKY.SCR /s", SW_SHOW), 32u);
        // The saver runs as a program of its own, so its window is found by class name.
        taker = FindWindow("NightSkyClass", nullptr);
        break;
    }
    ASSERT_TRUE(taker);
    EXPECT_EQ(GetActiveWindow(), taker);
    EXPECT_FALSE(MenuShown()) << "the menu is closed";
    EXPECT_NE(GetCapture(), owner) << "the menu's capture is gone";
    // The pop-up has to vanish at once, but the menu's loop ends only when its program runs again,
    // hence the second check after this.
    m_desktop.RunUntilIdle();
    EXPECT_FALSE(FindWindow("#32768", nullptr)) << "the menu's loop has ended";
    EXPECT_TRUE(IsWindow(owner)) << "no item was chosen";
    // The sky belongs to a program started here and would otherwise still be there when the
    // fixture is taken down.
    if (GetParam().taker == Taker::NewProgramsWindow)
        DestroyWindow(taker);
}

INSTANTIATE_TEST_SUITE_P(Takers, ActivationElsewhereTest,
    ::testing::Values(TakerCase { "SetActiveWindow", Taker::SetActiveWindow },
        TakerCase { "ShowWindow", Taker::ShowWindow }, TakerCase { "NewProgramsWindow", Taker::NewProgramsWindow }),
    [](const ::testing::TestParamInfo<TakerCase>& info) { return std::string(info.param.name); });

// A menu shown for a window that is not active stays up when the active window goes; the
// activation passes to a window, never to the menu's pop-up, and the keys with it.
TEST_F(MenuCancelFixture, AMenusPopupNeverTakesTheActivation)
{
    // A private message number, so the handler cannot mistake an ordinary message for its signal.
    constexpr UINT kGoNow = WM_USER + 100;
    HWND owner = m_log.Create("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 20, 20, 320, 220 });
    // Created after the owner and visible, so this one becomes the active window.
    HWND going = m_log.Create("going", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 400, 300, 700, 500 });
    ASSERT_EQ(GetActiveWindow(), going);
    HWND activeAfter;
    HWND focusAfter;
    // Returning nullopt passes a message on to its normal handling. Activation and focus are read
    // right after the window is destroyed, while the menu is still open; after the menu has ended
    // they would prove nothing.
    m_log.SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd != going || msg != kGoNow)
            return std::nullopt;
        DestroyWindow(going);
        activeAfter = GetActiveWindow();
        focusAfter = GetFocus();
        return 0;
    });
    // The menu's loop hands the posted message on before it reads the key.
    PostMessage(going, kGoNow, 0, 0);
    // TrackPopupMenu does not return until the menu ends, so both the message and the Escape key
    // must be queued beforehand.
    m_desktop.Key(m_desktop.ElapsedMs(), VK_ESCAPE, true);
    m_desktop.Key(m_desktop.ElapsedMs(), VK_ESCAPE, false);
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 7, "&First");
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTALIGN, 100, 100, 0, owner, nullptr));
    // This pop-up hangs on no window or bar, so nothing else destroys it.
    DestroyMenu(popup);
    EXPECT_FALSE(IsWindow(going));
    EXPECT_EQ(activeAfter, owner);
    EXPECT_EQ(focusAfter, owner);
    EXPECT_FALSE(FindWindow("#32768", nullptr)) << "Esc ended the menu";
}

// The idle saver over a system menu left open: the sky takes the mouse, and the first move ends it.
// How the user ends the sky: the first move, or a key.
enum class Waking { Move, Key };

// Serves both the failure output and the test names, so the two always agree.
std::string NameOf(Waking waking) { return waking == Waking::Move ? "Move" : "Key"; }
void PrintTo(Waking waking, std::ostream* os) { *os << NameOf(waking); }

// Adds an installed and switched-on screen saver to the fixture, with a short idle time.
class SaverOverMenuTest : public MenuCancelFixture, public ::testing::WithParamInterface<Waking> {
protected:
    static constexpr UINT kIdleSeconds = 8;

    // The saver needs three settings: the on switch and the idle time in WIN.INI, and the program
    // to run in SYSTEM.INI.
    SaverOverMenuTest()
    {
        m_desktop.InstallScreenSavers();
        WriteProfileString("windows", "ScreenSaveActive", "1");
        WriteProfileString("windows", "ScreenSaveTimeOut", std::to_string(kIdleSeconds).c_str());
        WritePrivateProfileString("boot", "SCRNSAVE.EXE", "C:\\WINDOWS\\NIGHTSKY.SCR", "SYSTEM.INI");
    }
    // Reads one pixel from the screen, to the right of the middle and two pixels below the top
    // frame. It shows what was really painted, which may differ from what the activation calls
    // report.
    static COLORREF CaptionColour(HWND hwnd)
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        HDC dc = GetDC(HWND());
        const COLORREF colour = GetPixel(dc, (r.left + r.right) / 2 + 60, r.top + GetSystemMetrics(SM_CYFRAME) + 2);
        ReleaseDC(HWND(), dc);
        return colour;
    }
};

TEST_P(SaverOverMenuTest, TheSkyEndsTheMenuAndGivesTheWindowBackWhole)
{
    HWND owner = StartFramedPeer();
    ASSERT_EQ(CaptionColour(owner), GetSysColor(COLOR_ACTIVECAPTION));
    OpenSystemMenu(owner, Opening::ClickOnSystemBox);
    ASSERT_TRUE(MenuShown());

    // Counted from after the menu was opened. The last input was a little earlier, so the saver is
    // due before this time, and the extra second is slack.
    const uint64_t idleEnds = m_desktop.ElapsedMs() + kIdleSeconds * 1000;
    ASSERT_TRUE(m_desktop.RunUntil([] { return FindWindow("NightSkyClass", nullptr) != HWND(); }, idleEnds + 1000))
        << "the sky comes up after the idle time";
    HWND sky = FindWindow("NightSkyClass", nullptr);
    m_desktop.RunUntilIdle();
    EXPECT_EQ(GetActiveWindow(), sky);
    EXPECT_FALSE(MenuShown()) << "the menu is closed";
    EXPECT_NE(GetCapture(), owner) << "the sky has the mouse";

    const uint64_t woken = m_desktop.ElapsedMs() + 100;
    // Either kind of input must wake the user's window. Shift is used for the key because it types
    // no character that could reach the window behind.
    if (GetParam() == Waking::Move) {
        m_desktop.MouseMove(woken, POINT { 600, 400 });
    } else {
        m_desktop.Key(woken, VK_SHIFT, true);
        m_desktop.Key(woken + 10, VK_SHIFT, false);
    }
    EXPECT_TRUE(m_desktop.RunUntil([] { return !FindWindow("NightSkyClass", nullptr); }, woken + 500))
        << "the first move or key ends the sky";
    m_desktop.RunUntilIdle();
    EXPECT_FALSE(FindWindow("#32768", nullptr)) << "the menu's loop has ended";
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
    EXPECT_EQ(CaptionColour(owner), GetSysColor(COLOR_ACTIVECAPTION)) << "its caption shows it active";

    // The keys go to it: Alt+Space opens its system menu again; the first letter does not choose
    // anything from the old one.
    const uint64_t typed = m_desktop.ElapsedMs() + 100;
    m_desktop.Key(typed, 'C', true);
    m_desktop.Key(typed + 10, 'C', false);
    m_desktop.Advance(200);
    ASSERT_TRUE(IsWindow(owner)) << "no Close from a menu left behind";
    OpenSystemMenu(owner, Opening::AltSpace);
    EXPECT_TRUE(MenuShown()) << "Alt+Space reached the window";
    // The menu is closed again, so the test does not end with its loop still running.
    const uint64_t escaped = m_desktop.ElapsedMs();
    m_desktop.Key(escaped, VK_ESCAPE, true);
    m_desktop.Key(escaped + 10, VK_ESCAPE, false);
    m_desktop.Advance(100);
    EXPECT_FALSE(MenuShown());
}

// Runs the whole sequence once per way of waking, named by NameOf.
INSTANTIATE_TEST_SUITE_P(Wakings, SaverOverMenuTest, ::testing::Values(Waking::Move, Waking::Key),
    [](const ::testing::TestParamInfo<Waking>& info) { return NameOf(info.param); });

} // namespace
