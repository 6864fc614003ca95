// Menus built by calls and loaded from MENU resources: finding items by command and position,
// their states, the system menu, class menus.

#include "MenuTestFrame.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::testing;

namespace {

// Builds menus by calls and from a resource and checks how items are found, changed and destroyed.
// The tests start from the frame window in m_frame, whose bar comes from the resource; the fixture
// is made anew for each test, so changes to the menus do not carry over. Lookups by command search
// the pop-ups below the given menu as well, while lookups by position stay within it. TextOf works
// both ways, depending on its flags.
std::string TextOf(HMENU menu, UINT item, UINT flags)
{
    char buffer[64];
    GetMenuString(menu, item, buffer, sizeof buffer, flags);
    return buffer;
}

// The desktop is declared before the frame, so it exists before the frame's window is made and
// outlasts it.
class MenuCallsTest : public ::testing::Test {
protected:
    TestDesktop m_desktop;
    MenuTestFrame m_frame;
};

TEST_F(MenuCallsTest, ResourceMenuHasItsPopupsIdsTextsAndStates)
{
    HMENU bar = m_frame.Bar();
    ASSERT_EQ(GetMenuItemCount(bar), 4);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_TRUE(file);
    // An item that opens a pop-up has no command id, and -1 says so. The same value also reports a
    // position that does not exist, as with 9 below.
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuItemID(bar, 2), 300);
    EXPECT_EQ(GetMenuItemCount(file), 5);
    EXPECT_EQ(GetMenuItemID(file, 2), 0); // the separator
    EXPECT_EQ(TextOf(file, 101, MF_BYCOMMAND), "&Open...\tCtrl+O");
    EXPECT_EQ(TextOf(bar, 1, MF_BYPOSITION), "&Edit");
    // Item 102 sits in a pop-up, not on the bar itself; asking the bar by command still finds it.
    EXPECT_EQ(GetMenuState(bar, 102, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(bar, 200, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    // A pop-up's state carries its item count in the high byte.
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), static_cast<UINT>(MF_POPUP | (2 << 8)));
    EXPECT_EQ(GetMenuState(bar, 13203, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuItemID(file, 9), static_cast<UINT>(-1));
    EXPECT_FALSE(LoadMenu(m_frame.Lib(), "NOSUCHMENU"));
}

TEST_F(MenuCallsTest, ItemsAreAddedChangedCheckedAndRemoved)
{
    HMENU bar = m_frame.Bar();
    HMENU file = m_frame.Popup(0);
    // The call names the bar, but the new item goes into the pop-up that holds 101 and in front of
    // it. That is why the File pop-up shows 150 at position 1.
    EXPECT_TRUE(InsertMenu(bar, 101, MF_BYCOMMAND | MF_STRING, 150, "&Recent"));
    EXPECT_EQ(GetMenuItemID(file, 1), 150);
    // A position past the end appends the item.
    EXPECT_TRUE(InsertMenu(file, 0xFFFF, MF_BYPOSITION | MF_STRING, 160, "1 SONG.MID"));
    EXPECT_EQ(GetMenuItemID(file, GetMenuItemCount(file) - 1), 160);
    // With no item 999 to insert before, the call fails and does not fall back to appending.
    EXPECT_FALSE(InsertMenu(bar, 999, MF_BYCOMMAND, 170, "x"));

    EXPECT_TRUE(ModifyMenu(bar, 160, MF_BYCOMMAND | MF_STRING, 160, "1 OTHER.MID"));
    EXPECT_EQ(TextOf(bar, 160, MF_BYCOMMAND), "1 OTHER.MID");

    // The return value is the state before the call. Item 200 starts checked in the resource, so
    // unchecking reports MF_CHECKED and checking again reports MF_UNCHECKED.
    EXPECT_EQ(CheckMenuItem(bar, 200, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 200, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(EnableMenuItem(bar, 102, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(bar, 102, MF_BYCOMMAND | MF_DISABLED), MF_ENABLED);
    EXPECT_EQ(CheckMenuItem(bar, 999, MF_BYCOMMAND), -1);

    // RemoveMenu leaves the pop-up alive; DeleteMenu destroys it.
    HMENU edit = m_frame.Popup(1);
    HMENU transpose = GetSubMenu(edit, 1);
    EXPECT_TRUE(RemoveMenu(edit, 1, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(transpose));
    // The pop-up is hung back into the Edit menu so that deleting Edit next has a nested menu to
    // destroy along with it.
    EXPECT_TRUE(AppendMenu(edit, MF_POPUP, transpose.value, "&Transpose"));
    EXPECT_TRUE(DeleteMenu(bar, 1, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(edit));
    EXPECT_FALSE(IsMenu(transpose));
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    // The handle is dead by now, and a pop-up item cannot be made from it.
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, transpose.value, "gone"));
}

TEST_F(MenuCallsTest, SystemMenuHasTheStandardItemsAndRevertsToThem)
{
    HMENU system = GetSystemMenu(m_frame.Frame(), FALSE);
    ASSERT_TRUE(system);
    // Asking again must give the same menu, or changes made through the first handle would be
    // lost.
    EXPECT_EQ(GetSystemMenu(m_frame.Frame(), FALSE), system);
    // The zeros are separators, which report id 0.
    const UINT expected[] = { SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE, 0, SC_TASKLIST };
    ASSERT_EQ(GetMenuItemCount(system), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(GetMenuItemID(system, i), expected[i]) << i;
    // What the sequencer does to its own: items out, separators by id 0, one of its own in.
    EXPECT_TRUE(DeleteMenu(system, SC_SIZE, MF_BYCOMMAND));
    EXPECT_TRUE(DeleteMenu(system, SC_TASKLIST, MF_BYCOMMAND));
    // Taking out Size and the task list leaves seven items, so the separator that stood before the
    // task list is now at position 6. Separators share id 0, so only the position names this one.
    EXPECT_TRUE(DeleteMenu(system, 6, MF_BYPOSITION)); // the separator left at the end
    // The low four bits of the id are zero because Windows uses them itself in WM_SYSCOMMAND, and
    // the value stays below the SC_ range.
    EXPECT_TRUE(AppendMenu(system, MF_STRING, 0x0110, "&About..."));
    EXPECT_EQ(GetMenuItemCount(system), 7);

    // TRUE throws the changed menu away and returns no handle. The next call with FALSE builds a
    // new one with the nine standard items.
    EXPECT_FALSE(GetSystemMenu(m_frame.Frame(), TRUE));
    EXPECT_FALSE(IsMenu(system));
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(m_frame.Frame(), FALSE)), 9);
}

TEST_F(MenuCallsTest, ClassMenuComesWithTheWindowAndGoesWithIt)
{
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = m_frame.Lib();
    wc.lpszMenuName = "MAINMENU";
    wc.lpszClassName = "MenuClassTest";
    ASSERT_TRUE(RegisterClass(&wc));
    // The null menu argument is what makes the window take the menu named in its class.
    HWND hwnd = CreateWindow("MenuClassTest", "x", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150, HWND(), HMENU(), m_frame.Lib(), nullptr);
    ASSERT_TRUE(hwnd);
    HMENU menu = GetMenu(hwnd);
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    DestroyWindow(hwnd);
    EXPECT_FALSE(IsMenu(menu));
}

TEST_F(MenuCallsTest, MenuBarTakesRoomFromTheClientArea)
{
    RECT withMenu = ClientRectOf(m_frame.Frame());
    EXPECT_TRUE(SetMenu(m_frame.Frame(), HMENU()));
    RECT without = ClientRectOf(m_frame.Frame());
    // Both rectangles start at the top of the client area, so the difference of their bottoms is
    // the height the bar had taken.
    EXPECT_EQ(without.bottom - withMenu.bottom, GetSystemMetrics(SM_CYMENU));
    EXPECT_FALSE(GetMenu(m_frame.Frame()));
    EXPECT_TRUE(IsMenu(m_frame.Bar())); // SetMenu does not destroy the old bar
    // A menu attached to a window is destroyed with it. Once detached it belongs to no window, so
    // the test has to destroy it.
    DestroyMenu(m_frame.Bar());
}

} // namespace
