// An open menu driven by keyboard and mouse: what the owner hears (WM_INITMENU,
// WM_INITMENUPOPUP, WM_MENUSELECT) and the command it gets when an item is chosen.

#include "MenuTestFrame.h"
#include "platform/Display.h"
#include "platform/testing/Screenshots.h"
#include "platform/Hooks.h"
#include "platform/Input.h"
#include "platform/SystemMetrics.h"
#include "platform/Painting.h"
#include "platform/Gdi.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


using namespace platform::testing;
using ::testing::ElementsAre;

namespace {

constexpr UINT kNew = 100;
constexpr UINT kOpen = 101;
constexpr UINT kExit = 103;
constexpr UINT kTransposeUp = 210;

int g_menuFilterCalls = 0;

// Returning 0 leaves the message to the menu loop; a nonzero answer would mean the filter had
// dealt with it, and the keys would never reach the menu.
LRESULT CountMenuFilter(int code, WPARAM, LPARAM)
{
    if (code == MSGF_MENU)
        ++g_menuFilterCalls;
    return 0;
}

class MenuTrackingTest : public ::testing::Test {
protected:
    // The key only waits in the input queue until some loop reads it, so a test can line up a
    // whole sequence before the menu that will take it is open.
    void Press(UINT key)
    {
        m_desktop.Key(0, key, true);
        m_desktop.Key(0, key, false);
    }
    // The key goes down and up while Alt is still held, so it arrives as a menu mnemonic and not
    // as plain typing.
    void AltWith(UINT key)
    {
        m_desktop.Key(0, VK_MENU, true);
        Press(key);
        m_desktop.Key(0, VK_MENU, false);
    }
    void Click(POINT at)
    {
        m_desktop.MouseButton(0, VK_LBUTTON, true, at);
        m_desktop.MouseButton(0, VK_LBUTTON, false, at);
    }
    // The screen rectangle of the open pop-up that was opened last.
    static RECT OpenPopup()
    {
        RECT r {};
        // #32768 is the system's window class for pop-up menus. With none open the rectangle stays
        // all zero.
        if (HWND popup = FindWindow("#32768", nullptr))
            GetWindowRect(popup, &r);
        return r;
    }

    // The desktop has to be declared before the frame: members are built in this order, and the
    // frame already creates and pumps a window in its constructor.
    TestDesktop m_desktop;
    MenuTestFrame m_frame;
};

TEST_F(MenuTrackingTest, AltAndMnemonicOpensThePopupAndEnterChoosesTheItem)
{
    // The counter is a global because a hook procedure has no place for a context, so it must be
    // reset for each run.
    g_menuFilterCalls = 0;
    HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, CountMenuFilter, HINSTANCE(), GetCurrentTask());
    AltWith('F');
    // Opening by mnemonic has already selected New, the first item, so one step down lands on
    // Open.
    Press(VK_DOWN);
    Press(VK_RETURN);
    WindowTestLog::Pump();
    UnhookWindowsHookEx(hook);

    HMENU file = m_frame.Popup(0);
    // SC_KEYMENU carries the unshifted character, hence the small f. The closing note comes before
    // WM_COMMAND, so the owner handles the command with the menu already gone.
    EXPECT_THAT(m_frame.Take(),
        ElementsAre(MenuNote { WM_SYSCOMMAND, SC_KEYMENU, 'f' }, MenuNote { WM_INITMENU, m_frame.Bar().value, 0 },
            Select(file.value, MF_POPUP | MF_HILITE, m_frame.Bar()), MenuNote { WM_INITMENUPOPUP, file.value, 0 },
            Select(kNew, MF_HILITE, file), Select(kOpen, MF_HILITE, file), Closed(), MenuNote { WM_COMMAND, kOpen, 0 }));
    // The loop offered the keys it took to the filter: the F and Alt releases, down and up, Enter.
    EXPECT_GE(g_menuFilterCalls, 5);
}

TEST_F(MenuTrackingTest, AltAloneSelectsTheBarAndArrowsWalkIntoACascade)
{
    // Alt alone highlights File without opening it, and Right moves to Edit with the bar still
    // closed. That is why no WM_INITMENUPOPUP is expected until the first Down.
    Press(VK_MENU);
    Press(VK_RIGHT); // Edit
    Press(VK_DOWN);  // opens Edit on Undo
    Press(VK_DOWN);  // Transpose
    Press(VK_RIGHT); // opens Transpose on Up
    Press(VK_RETURN);
    WindowTestLog::Pump();

    HMENU edit = m_frame.Popup(1);
    HMENU transpose = GetSubMenu(edit, 1);
    // The lParam of WM_INITMENUPOPUP is the pop-up's position in its parent: 1 for Edit in the
    // bar, and 1 again for Transpose within Edit. SC_KEYMENU has 0 here because no character went
    // with Alt.
    EXPECT_THAT(m_frame.Take(),
        ElementsAre(MenuNote { WM_SYSCOMMAND, SC_KEYMENU, 0 }, MenuNote { WM_INITMENU, m_frame.Bar().value, 0 },
            Select(m_frame.Popup(0).value, MF_POPUP | MF_HILITE, m_frame.Bar()),
            Select(edit.value, MF_POPUP | MF_HILITE, m_frame.Bar()), MenuNote { WM_INITMENUPOPUP, edit.value, 1 },
            Select(200, MF_CHECKED | MF_HILITE, edit), Select(transpose.value, MF_POPUP | MF_HILITE, edit),
            MenuNote { WM_INITMENUPOPUP, transpose.value, 1 }, Select(kTransposeUp, MF_HILITE, transpose), Closed(),
            MenuNote { WM_COMMAND, kTransposeUp, 0 }));
}

TEST_F(MenuTrackingTest, EscapeClosesThePopupThenTheMenuWithoutACommand)
{
    AltWith('F');
    Press(VK_ESCAPE);
    // The first Escape only steps back to the bar, which keeps its selection; this one leaves the
    // menu.
    Press(VK_ESCAPE);
    WindowTestLog::Pump();
    std::vector<MenuNote> notes = m_frame.Take();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back(), Closed());
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(), [](const MenuNote& n) { return n.message == WM_COMMAND; }), 0);
    EXPECT_FALSE(FindWindow("#32768", nullptr));
    // The highlight is a state bit kept in the bar item itself, so it has to be cleared as well as
    // the pop-up closed.
    EXPECT_EQ(GetMenuState(m_frame.Bar(), 0, MF_BYPOSITION) & MF_HILITE, 0);
}

TEST_F(MenuTrackingTest, GrayedItemIsNotChosenAndAnUnknownMnemonicAsksTheOwner)
{
    AltWith('F');
    Press('S'); // Save is grayed
    Press('Q'); // nothing has Q
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    WindowTestLog::Pump();
    std::vector<MenuNote> notes = m_frame.Take();
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(), [](const MenuNote& n) { return n.message == WM_COMMAND; }), 0);
    // WM_MENUCHAR for Q also shows that the grayed S left the menu open, since a closed menu would
    // not have asked. The low word of lParam says the menu is a pop-up, the high word which one.
    EXPECT_NE(std::find(notes.begin(), notes.end(),
                  MenuNote { WM_MENUCHAR, 'q', MAKELPARAM(MF_POPUP, m_frame.Popup(0).value) }),
        notes.end());
}

TEST_F(MenuTrackingTest, MouseOpensThePopupFromTheBarAndClicksAnItem)
{
    RECT window = WindowRectOf(m_frame.Frame());
    POINT origin { 0, 0 };
    ClientToScreen(m_frame.Frame(), &origin);
    // The menu bar lies directly above the client area, so half a menu height up from the client
    // origin is the middle of the bar.
    POINT onFile { window.left + 20, origin.y - GetSystemMetrics(SM_CYMENU) / 2 };
    bool clicked = false;
    // The second click cannot be queued beforehand, as the pop-up's place is known only once it is
    // open. The idle action runs inside the menu's own loop, and a second run means the menu is
    // still up.
    m_frame.OnIdle([&] {
        if (clicked) {
            Press(VK_ESCAPE); // the click did not end the menu: get out
            return;
        }
        clicked = true;
        RECT popup = OpenPopup();
        // Exit is the fifth item: four full rows above it less the separator's half-height.
        int row = GetSystemMetrics(SM_CYMENU);
        // With a row of 20 the click lands 79 pixels below the pop-up's top: 1 + 60 + 8 + 10.
        Click(POINT { popup.left + 20, popup.top + 1 + 3 * row + 8 + row / 2 });
    });
    Click(onFile);
    WindowTestLog::Pump();
    std::vector<MenuNote> notes = m_frame.Take();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back(), (MenuNote { WM_COMMAND, kExit, 0 }));
    // MF_MOUSESELECT sets a choice by mouse apart from the keyboard selections in the other tests.
    EXPECT_NE(std::find(notes.begin(), notes.end(), Select(kExit, MF_HILITE | MF_MOUSESELECT, m_frame.Popup(0))),
        notes.end());
}

TEST_F(MenuTrackingTest, SystemMenuFromAltSpaceSendsSystemCommands)
{
    AltWith(VK_SPACE);
    Press('N'); // Minimize
    WindowTestLog::Pump();
    HMENU system = GetSystemMenu(m_frame.Frame(), FALSE);
    std::vector<MenuNote> notes = m_frame.Take();
    // Restore is the first item and is grayed while the window has its normal size, yet the
    // keyboard selection still stops on it and reports it.
    EXPECT_NE(std::find(notes.begin(), notes.end(), Select(SC_RESTORE, MF_GRAYED | MF_HILITE | MF_SYSMENU, system)),
        notes.end());
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back(), (MenuNote { WM_SYSCOMMAND, SC_MINIMIZE, 0 }));
    EXPECT_TRUE(IsIconic(m_frame.Frame()));
}

TEST_F(MenuTrackingTest, TrackPopupMenuReturnsAfterTheChoiceAndPostsTheCommand)
{
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 7, "&First");
    AppendMenu(popup, MF_STRING, 8, "&Second");
    // The keys must be queued before the call, because TrackPopupMenu does not return until the
    // menu is closed. The first Down selects First and the next one Second, which gives command 8.
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTALIGN, 100, 100, 0, m_frame.Frame(), nullptr));
    // The command is posted and not sent, so it reaches the frame only through this pump.
    WindowTestLog::Pump();
    std::vector<MenuNote> notes = m_frame.Take();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front(), (MenuNote { WM_INITMENU, popup.value, 0 }));
    EXPECT_EQ(notes.back(), (MenuNote { WM_COMMAND, 8, 0 }));
    // The menu belongs to no window that would destroy it with itself.
    DestroyMenu(popup);
}

TEST_F(MenuTrackingTest, TheCheckMarkOfAHighlightedItemShowsInTheHighlightTextColour)
{
    // Stays at -1 if the idle action never runs, so the final check fails then too. It also limits
    // the count to the first idle, before Escape changes the picture.
    int tickPixels = -1;
    m_frame.OnIdle([&] {
        if (tickPixels < 0) {
            RECT popup = OpenPopup(); // Edit, on its checked first item
            HDC screen = GetDC(HWND());
            tickPixels = 0;
            // Scans the first row only, in the 15 columns from the left edge inwards.
            for (int y = popup.top + 1; y < popup.top + GetSystemMetrics(SM_CYMENU); ++y)
                for (int x = popup.left + 1; x < popup.left + 16; ++x)
                    tickPixels += GetPixel(screen, x, y) == GetSysColor(COLOR_HIGHLIGHTTEXT) ? 1 : 0;
            ReleaseDC(HWND(), screen);
        }
        Press(VK_ESCAPE);
    });
    AltWith('E');
    WindowTestLog::Pump();
    EXPECT_GT(tickPixels, 6);
}

TEST_F(MenuTrackingTest, ScreenshotOfAnOpenMenu)
{
    bool saved = false;
    m_frame.OnIdle([&] {
        // Queued keys are used up before the menu goes idle, so the picture shows the cascade
        // open. A failed save is tried again at the next idle, one level further out.
        if (!saved)
            saved = platform::SaveScreenshot(platform::testing::ScreenshotPath("menu-open.png").c_str());
        Press(VK_ESCAPE); // one level a time until the menu is closed
    });
    AltWith('E');
    Press(VK_DOWN); // Transpose
    Press(VK_RIGHT);
    WindowTestLog::Pump();
    EXPECT_TRUE(saved);
}

} // namespace
