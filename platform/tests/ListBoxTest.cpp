// List boxes as the play lists use them: faithful string containers, shown or hidden, with the
// index rules, item data, finding, selection and notifications the programs rely on.

#include "DialogTestSupport.h"
#include "platform/Input.h"
#include "platform/Painting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace platform::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives the LISTBOX control through window messages alone and checks what comes back: return
// values, stored strings, selection and notifications. Most lists are children of m_parent, made
// hidden by Storage or visible by Shown, filled by Add or Insert and read back by Items.
// Notifications reach the parent and are read from m_recorder, so a test that counts them first
// calls Take to drop what creation and focus caused. The owner-drawn test stands apart: its list
// lives in a dialog of its own whose procedure logs into g_owner.
constexpr int kList = 733;

// The helpers hide the casts that the message parameters need. Lists made here are not destroyed
// by the tests, since a child window goes when its parent does.
class ListBoxTest : public ControlTest {
protected:
    // A hidden list used as storage, as the play lists make them.
    HWND Storage(DWORD style = 0)
    {
        // For a child window the menu argument carries the control id, here kList. The style
        // passed in is only added to the base styles, so a caller can ask for sorting or multiple
        // selection but cannot make the list visible.
        return CreateWindow("LISTBOX", "", WS_CHILD | LBS_HASSTRINGS | LBS_NOREDRAW | style, 0, 0, 0, 0, m_parent,
            HMENU(kList), HINSTANCE(), nullptr);
    }

    HWND Shown(DWORD style)
    {
        // The size matters to the scrolling test, which works out from the client height how many
        // items fit. WS_VISIBLE alone does not put the list on screen while the parent is hidden,
        // so a test that needs it there shows the parent as well.
        return CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 120, 100, m_parent,
            HMENU(kList), HINSTANCE(), nullptr);
    }

    // Returns the index at which the string landed. With LBS_SORT that is its place in the order
    // and not necessarily the end.
    static LRESULT Add(HWND list, const char* text) { return SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    // An index of -1 means the end of the list. The cast turns it into a WPARAM with all bits set,
    // which the control reads as -1 again.
    static LRESULT Insert(HWND list, int index, const char* text)
    {
        return SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    }
    // The search begins with the item following the given index, so -1 begins at the top. The
    // default message matches a prefix; LB_FINDSTRINGEXACT wants the whole string.
    static LRESULT Find(HWND list, int after, const char* text, UINT msg = LB_FINDSTRING)
    {
        return SendMessage(list, msg, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text));
    }
    // Copies the strings out in index order, so that a whole list can be compared in one
    // expectation. It suits only lists that hold strings.
    static std::vector<std::string> Items(HWND list)
    {
        std::vector<std::string> items;
        auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // LB_GETTEXT is given no buffer size and copies the whole item with its terminator, so
            // a test that stores strings of 146 characters or more must enlarge this buffer.
            char text[146] {};
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
};

TEST_F(ListBoxTest, StringsGoInWhereTheyAreAskedAndComeOutAgain)
{
    HWND list = Storage();
    EXPECT_EQ(Add(list, "C:\\SONGS\\ONE.MID"), 0);
    EXPECT_EQ(Add(list, ""), 1) << "the end marker";
    // Inserting at 1 pushes the former item 1 to index 2. The list then has three items, which is
    // why the next insert at -1 reports 3.
    EXPECT_EQ(Insert(list, 1, "C:\\SONGS\\TWO.MID"), 1) << "before the end marker";
    EXPECT_EQ(Insert(list, -1, "last"), 3);
    // With four items, index 9 lies beyond the end and the insert is refused, not moved to the
    // end. The four strings compared next show that nothing was added.
    EXPECT_EQ(Insert(list, 9, "past the end"), LB_ERR);
    EXPECT_THAT(Items(list), ElementsAre("C:\\SONGS\\ONE.MID", "C:\\SONGS\\TWO.MID", "", "last"));
    // The length leaves out the terminator: nine characters for the folder part and seven for
    // TWO.MID make 16.
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 1, 0), 16);
    // Valid indexes are 0 to 3 here, so 4 is the first one out of range.
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 4, 0), LB_ERR);
    // The known contents show that a failed LB_GETTEXT leaves the caller's buffer alone.
    char text[16] = "untouched";
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 7, reinterpret_cast<LPARAM>(text)), LB_ERR);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 3, 0), 3) << "the count left";
    // The same index fails the second time because the first deletion left items 0 to 2.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 3, 0), LB_ERR);
    // Unlike in an insert, -1 does not stand for the last item when deleting.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(-1), 0), LB_ERR);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_FALSE(IsWindowVisible(list));
}

TEST_F(ListBoxTest, ASortedListOrdersWithoutRegardToCaseAndInsertingDoesNotSort)
{
    HWND list = Storage(LBS_SORT);
    for (const char* name : { "beta", "Alpha", "gamma", "alpha", "Beta" })
        Add(list, name);
    // Strings that differ only in case count as equal and keep the order in which they were added:
    // Alpha came before alpha, and beta before Beta.
    EXPECT_THAT(Items(list), ElementsAre("Alpha", "alpha", "beta", "Beta", "gamma"));
    // The new string sorts after the two spellings of beta at 2 and 3 and before gamma, hence
    // index 4.
    EXPECT_EQ(Add(list, "delta"), 4);
    // LB_INSERTSTRING obeys the index even in an LBS_SORT list, so from here on the list is no
    // longer in order.
    EXPECT_EQ(Insert(list, 0, "zeta"), 0);
    EXPECT_EQ(Items(list).front(), "zeta");
}

TEST_F(ListBoxTest, FindingIsAPrefixMatchIgnoringCaseThatWrapsRound)
{
    HWND list = Storage();
    for (const char* path : { "C:\\A\\ONE.MID", "C:\\B\\TWO.MID", "c:\\a\\three.mid", "" })
        Add(list, path);
    // One search and its expected result: the index to start after, the text, the message that
    // picks prefix or exact matching, and the index found or LB_ERR.
    struct Case {
        int after;
        const char* text;
        UINT msg;
        LRESULT found;
    };
    // The first three rows walk round the list. From -1 the prefix is found at 0; after 0 the
    // search passes the B folder at 1 and stops at 2; after 2 it runs off the end and comes back
    // to 0. The TWO rows show the difference between the messages: the exact one ignores case too,
    // but refuses a mere prefix.
    const Case cases[] = {
        { -1, "c:\\a\\", LB_FINDSTRING, 0 },
        { 0, "C:\\A\\", LB_FINDSTRING, 2 },
        { 2, "C:\\A\\", LB_FINDSTRING, 0 },
        { -1, "C:\\B\\TWO.MID", LB_FINDSTRING, 1 },
        { -1, "D:\\", LB_FINDSTRING, LB_ERR },
        { -1, "", LB_FINDSTRING, 0 },
        { -1, "c:\\b\\two.mid", LB_FINDSTRINGEXACT, 1 },
        { -1, "C:\\B\\TWO", LB_FINDSTRINGEXACT, LB_ERR },
        { 0, "", LB_FINDSTRINGEXACT, 3 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(list, c.after, c.text, c.msg), c.found) << c.text << " after " << c.after;
    EXPECT_EQ(Find(Storage(), -1, "x"), LB_ERR) << "an empty list";
}

TEST_F(ListBoxTest, TheSelectionFollowsItsItemAndGoesWithIt)
{
    HWND list = Storage();
    for (const char* item : { "a", "b", "c", "" })
        Add(list, item);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR) << "nothing selected at first";
    // The selection is put on "c" at index 2, and the steps below follow that item: an insert in
    // front moves it to 3, deleting index 1 brings it back to 2, and deleting index 2 removes it.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 2, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 1, 0), 0);
    // For an index out of range LB_GETSEL returns LB_ERR, which must be kept apart from the 0 of
    // an item that is merely not selected.
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 9, 0), LB_ERR);
    Insert(list, 0, "new");
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    SendMessage(list, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    SendMessage(list, LB_DELETESTRING, 2, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR) << "deleting the selected item leaves none selected";
    SendMessage(list, LB_SETCURSEL, 0, 0);
    // An index of -1 clears the selection. LB_ERR is the normal answer in that case, so the return
    // value alone cannot tell clearing from failure; the LB_GETCURSEL that follows does.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 7, 0), LB_ERR);
    // The list now holds "new" and "b" at 0 and 1. The search starts at the top, ignores case,
    // finds "b" and selects it in the same call.
    EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("B")), 1);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_THAT(m_recorder.Take(), IsEmpty()) << "the program's own changes are not notified";
}

TEST_F(ListBoxTest, ItemDataStaysWithItsItem)
{
    HWND list = Storage(LBS_SORT);
    int payload = 5;
    Add(list, "m");
    // The list keeps the pointer only as a number. The comparison below needs a result as wide as
    // a pointer, or the upper half would be lost.
    SendMessage(list, LB_SETITEMDATA, 0, reinterpret_cast<LPARAM>(&payload));
    // "a" sorts in front and pushes "m" to index 1. The data has to move along with its string,
    // while the new item starts with 0.
    Add(list, "a");
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), reinterpret_cast<LPARAM>(&payload)) << "a whole pointer";
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 2, 1), LB_ERR);
}

TEST_F(ListBoxTest, MultipleSelectionKeepsASelectionPerItem)
{
    HWND list = Storage(LBS_MULTIPLESEL);
    for (const char* item : { "a", "b", "c", "d" })
        Add(list, item);
    // LB_SETCURSEL belongs to single-selection lists; a multiple-selection list answers LB_ERR and
    // is changed through LB_SETSEL instead.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), LB_ERR);
    // The parameters are the other way round from most list messages: wParam is the on or off flag
    // and lParam the index.
    SendMessage(list, LB_SETSEL, TRUE, 1);
    SendMessage(list, LB_SETSEL, TRUE, 3);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
    int selected[4] {};
    // The 4 is the room in the array, the result is how many indexes were written, and they come
    // in ascending order.
    EXPECT_EQ(SendMessage(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 2);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(selected[1], 3);
    // An index of -1 addresses the whole list, so this clears both selected items at once.
    SendMessage(list, LB_SETSEL, FALSE, static_cast<LPARAM>(-1));
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0);
    // The range is packed as first and last index and includes both ends: 0 to 2 selects three
    // items.
    SendMessage(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 2));
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, 9), LB_ERR);
    EXPECT_EQ(SendMessage(Storage(), LB_GETSELCOUNT, 0, 0), LB_ERR) << "single selection has no count";
}

TEST_F(ListBoxTest, AHiddenListStaysHiddenWhenDrawingIsSwitchedBackOn)
{
    HWND list = Storage();
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    Add(list, "x");
    // In an ordinary window, switching drawing back on can set the visible style as well. A list
    // used as storage must not appear that way, and the string added meanwhile must still be
    // there.
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 1);
}

TEST_F(ListBoxTest, TheUsersKeysAndClicksAreNotifiedWithLbsNotify)
{
    HWND list = Shown(LBS_NOTIFY);
    for (const char* item : { "a", "b", "c" })
        Add(list, item);
    ShowWindow(m_parent, SW_SHOWNORMAL);
    SetFocus(list);
    // Showing the parent and setting the focus may notify too, so the record is emptied to leave
    // only what the input below causes.
    m_recorder.Take();
    // With nothing selected, Down selects item 0, and End then moves to item 2: two selection
    // changes.
    SendMessage(list, WM_KEYDOWN, VK_DOWN, 0);
    SendMessage(list, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    // The messages are sent straight to the list, so no key is translated into a character on the
    // way; the test sends the WM_CHAR itself.
    SendMessage(list, WM_CHAR, 'A', 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "a letter goes to the item it starts";
    RECT second;
    SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    // The rectangle is in the list's client coordinates, as mouse messages expect. The small
    // offsets put the point inside item 1, clear of its edges.
    LPARAM at = MAKELPARAM(static_cast<WORD>(second.left + 5), static_cast<WORD>(second.top + 2));
    SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessage(list, WM_LBUTTONUP, 0, at);
    // The second press of a double click arrives as this message. The item is already selected, so
    // it adds LBN_DBLCLK but no further LBN_SELCHANGE: four changes and one double click in all.
    SendMessage(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessage(list, WM_LBUTTONUP, 0, at);
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(kList, LBN_SELCHANGE), Command(kList, LBN_SELCHANGE),
                                       Command(kList, LBN_SELCHANGE), Command(kList, LBN_SELCHANGE), Command(kList, LBN_DBLCLK)));
}

TEST_F(ListBoxTest, WithoutLbsNotifyTheUsersChoiceIsNotNotified)
{
    HWND list = Shown(0);
    Add(list, "a");
    Add(list, "b");
    SetFocus(list);
    // Taken after SetFocus, so the focus notification is not counted with the choice.
    m_recorder.Take();
    SendMessage(list, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    EXPECT_THAT(m_recorder.Take(), ElementsAre()) << "focus notifications come always, choices only with LBS_NOTIFY";
}

TEST_F(ListBoxTest, ExtendedSelectionExtendsFromTheAnchorWithShift)
{
    HWND list = Shown(LBS_EXTENDEDSEL);
    for (const char* item : { "a", "b", "c", "d" })
        Add(list, item);
    SetFocus(list);
    // The first Down, without Shift, selects item 0 and makes it the anchor.
    SendMessage(list, WM_KEYDOWN, VK_DOWN, 0);
    // Shift goes in through the desktop because a sent WM_KEYDOWN does not change the key state
    // the list looks at. The pump lets the key take effect before the next Down.
    m_desktop.Key(m_desktop.ElapsedMs(), VK_SHIFT, true);
    PumpDialog(m_parent);
    SendMessage(list, WM_KEYDOWN, VK_DOWN, 0);
    SendMessage(list, WM_KEYDOWN, VK_DOWN, 0);
    int selected[4] {};
    // Two more steps with Shift held stretch the selection from anchor 0 to item 2, giving three
    // items.
    EXPECT_EQ(SendMessage(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 3);
    EXPECT_EQ(selected[0], 0);
    EXPECT_EQ(selected[2], 2);
}

TEST_F(ListBoxTest, AShownListScrollsWithItsOwnScrollBar)
{
    HWND list = Shown(WS_VSCROLL);
    // The list was created with WS_VSCROLL, yet the style bit is off while nothing needs scrolling
    // and comes back once the items overflow.
    EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) << "no bar while everything fits";
    for (int i = 0; i < 30; ++i)
        Add(list, ("item " + std::to_string(i)).c_str());
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    int lowest = 0, highest = 0;
    GetScrollRange(list, SB_VERT, &lowest, &highest);
    auto height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    RECT client;
    GetClientRect(list, &client);
    // The top of the range is the largest possible top index: the item count less the items that
    // fit. If six fitted, it would be 30 - 6 = 24.
    EXPECT_EQ(highest, 30 - client.bottom / height);
    SendMessage(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), SendMessage(list, LB_GETTOPINDEX, 0, 0));
    // Item 29 is the last one, so bringing it into view scrolls to the very end, where the top
    // index equals the top of the range.
    SendMessage(list, LB_SETCURSEL, 29, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), highest) << "the selection is scrolled into view";
    // The list trims its own height to a multiple of the item height, which also makes the
    // division above exact.
    EXPECT_EQ(client.bottom % height, 0) << "the list shows whole items only";
}

TEST_F(ListBoxTest, LbDirListsMatchingFilesAndSubdirectories)
{
    // The files are made on the host under the folder that serves as drive C, and the list then
    // reads them by their C: path.
    auto folder = m_desktop.DriveC() / "SONGS";
    std::filesystem::create_directories(folder / "Baroque");
    for (const char* name : { "waltz.mid", "AIR.MID", "notes.txt" })
        std::ofstream(folder / name) << "x";
    HWND list = Storage(LBS_SORT);
    EXPECT_GE(SendMessage(list, LB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>("C:\\SONGS\\*.MID")), 0);
    // Subdirectories appear in brackets whether or not they fit the pattern, so Baroque is listed
    // under *.MID. Files must fit it, in either case: waltz.mid stays and notes.txt drops out.
    EXPECT_THAT(Items(list), ElementsAre("[..]", "[Baroque]", "AIR.MID", "waltz.mid"));
    HWND files = Storage();
    SendMessage(files, LB_DIR, 0, reinterpret_cast<LPARAM>("C:\\SONGS\\*.*"));
    // Without DDL_DIRECTORY the subfolder and the parent entry are left out, leaving the three
    // files.
    EXPECT_EQ(SendMessage(files, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(files, LB_DIR, 0, reinterpret_cast<LPARAM>("C:\\NOWHERE\\*.*")), LB_ERR);
}

// Keeps the owner's messages as text in order of arrival, so one comparison checks both their
// contents and their sequence.
struct OwnerLog {
    std::vector<std::string> entries;
};
// A dialog procedure has no place for a test's own data, so it finds the log here. The pointer
// must be set before the list is created, because measuring happens then, and must stay valid
// until the dialog is destroyed.
OwnerLog* g_owner = nullptr;

// Plays the owner of the list: it gives the item height, compares items by their data, and logs
// measuring, drawing and deleting. Messages it does not handle return FALSE, except WM_INITDIALOG,
// whose TRUE leaves the initial focus to the dialog.
BOOL OwnerProc(HWND, UINT msg, WPARAM, LPARAM lParam)
{
    switch (msg) {
    // A list with LBS_OWNERDRAWFIXED asks once, at creation, and uses the answer for its items. So
    // the log has a single "measure" entry although three items follow.
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 20;
        g_owner->entries.push_back("measure");
        return TRUE;
    case WM_DELETEITEM:
        g_owner->entries.push_back("delete " + std::to_string(reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->itemData));
        return TRUE;
    case WM_COMPAREITEM: {
        auto* compare = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        // The result itself is the ordering: negative puts the first item ahead, positive behind,
        // zero makes them equal. Comparisons are not logged, since their number depends on how the
        // list searches for the place.
        return compare->itemData1 < compare->itemData2 ? -1 : compare->itemData1 > compare->itemData2 ? 1 : 0;
    }
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        g_owner->entries.push_back("draw " + std::to_string(item->itemData) + (item->itemState & ODS_SELECTED ? " selected" : ""));
        return TRUE;
    }
    default:
        return msg == WM_INITDIALOG;
    }
}

TEST_F(ListBoxTest, AnOwnerDrawnListWithoutStringsKeepsTheItemDataAsItsItems)
{
    OwnerLog log;
    g_owner = &log;
    HWND owner = CreateDialog(m_module, "EMPTY", HWND(), &OwnerProc);
    // With owner drawing and no LBS_HASSTRINGS, the lParam of an added item is stored as its data
    // and never read as text.
    HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_SORT, 0, 0, 100, 100, owner,
        HMENU(5), HINSTANCE(), nullptr);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 20);
    for (LPARAM value : { 30, 10, 20 })
        SendMessage(list, LB_ADDSTRING, 0, value);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 10) << "ordered by WM_COMPAREITEM";
    DWORD item = 0;
    // Without strings, LB_GETTEXT copies the 32-bit item value and returns its size of 4. Index 2
    // holds 30, the largest of the three.
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(&item)), 4);
    EXPECT_EQ(item, 30u);
    // The value is looked for, not a string; 20 stands at index 1 once the items are sorted.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), 20), 1);
    // Selecting before the window is shown means the items are drawn just once, the middle one
    // already selected.
    SendMessage(list, LB_SETCURSEL, 1, 0);
    ShowWindow(owner, SW_SHOWNORMAL);
    UpdateWindow(owner);
    SendMessage(list, LB_DELETESTRING, 0, 0);
    // The log is compared before the dialog goes, because destroying the list may report the
    // remaining items as deleted too.
    EXPECT_THAT(log.entries, ElementsAre("measure", "draw 10", "draw 20 selected", "draw 30", "delete 10"));
    // The log is still alive and g_owner still set at this point, as messages sent during
    // destruction also reach OwnerProc.
    DestroyWindow(owner);
    g_owner = nullptr;
}

} // namespace
