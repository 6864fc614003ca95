// Combo boxes of the three kinds: the list behind them, the field that shows the choice, the
// drop-down list, and CBN_SELCHANGE for what the user chooses.

#include "DialogTestSupport.h"
#include "platform/Input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace platform::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Sends messages, keys and a mouse click to combo boxes and compares the answers, the text shown
// and the notifications their parent receives. Make creates and fills a box, then empties the
// recorder, so what a test takes later comes from its own steps. Tests that set the focus before
// checking notifications empty it once more, since a focus change notifies too. This id names the
// box both at creation and in the commands the tests expect.
constexpr int kCombo = 1137;

class ComboBoxTest : public ControlTest {
protected:
    // Without CBS_SORT the default items keep the order given, so Mapper is 0, Synth 1 and
    // External 2; the tests count on these indexes. The height of 100 is that of the dropped list
    // for the drop-down kinds, not of the closed box.
    HWND Make(DWORD style, std::initializer_list<const char*> items = { "Mapper", "Synth", "External" })
    {
        HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 10, 10, 120, 100, m_parent,
            HMENU(kCombo), HINSTANCE(), nullptr);
        for (const char* item : items)
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        m_recorder.Take();
        return combo;
    }

    static std::string Text(HWND combo)
    {
        char text[64] {};
        GetWindowText(combo, text, sizeof text);
        return text;
    }

    // The search begins with the item behind the index in after, so -1 begins at the first item.
    static LRESULT Find(HWND combo, UINT msg, int after, const char* text)
    {
        return SendMessage(combo, msg, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text));
    }
};

TEST_F(ComboBoxTest, TheListKeepsTheItemsSortedAndFindsThem)
{
    // Sorting ignores case: "another" becomes 0, "Screen saver A" 1 and "Screen saver B" 2,
    // whatever order they were added in.
    HWND combo = Make(CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS, { "Screen saver B", "another", "Screen saver A" });
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
    char item[32] {};
    // The answer is the length without the terminating null: 7 for "another", and 14 for "Screen
    // saver B" below.
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item)), 7);
    EXPECT_STREQ(item, "another");
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 2, 0), 14);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 5, reinterpret_cast<LPARAM>(item)), CB_ERR);
    EXPECT_EQ(Find(combo, CB_FINDSTRINGEXACT, -1, "screen saver b"), 2);
    // The exact search wants the whole text, so a string that is just the beginning of two items
    // finds nothing.
    EXPECT_EQ(Find(combo, CB_FINDSTRINGEXACT, 2, "Screen saver"), CB_ERR);
    EXPECT_EQ(Find(combo, CB_FINDSTRING, 1, "screen"), 2) << "the search starts after the index given";
    EXPECT_EQ(Find(combo, CB_FINDSTRING, 2, "screen"), 1) << "and wraps round";
    int data = 0;
    SendMessage(combo, CB_SETITEMDATA, 1, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), reinterpret_cast<LPARAM>(&data));
    // Deleting answers with the number of items left, here 3 - 1 = 2.
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 0, 0), 2);
}

TEST_F(ComboBoxTest, SettingTheSelectionShowsItWithoutNotifying)
{
    for (DWORD kind : { CBS_SIMPLE, CBS_DROPDOWN, CBS_DROPDOWNLIST }) {
        HWND combo = Make(kind);
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR) << kind;
        EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 1, 0), 1) << kind;
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1) << kind;
        EXPECT_EQ(Text(combo), "Synth") << kind;
        // There is no item 9, so the call fails. The next one searches from the top for a
        // beginning, ignoring case, and "ext" finds External at 2.
        EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 9, 0), CB_ERR) << kind;
        EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ext")), 2) << kind;
        EXPECT_EQ(Text(combo), "External") << kind;
        EXPECT_THAT(m_recorder.Take(), IsEmpty()) << kind;
        SendMessage(combo, CB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0) << kind;
        EXPECT_EQ(Text(combo), "") << kind;
        DestroyWindow(combo);
    }
}

TEST_F(ComboBoxTest, ADropDownListTakesItsTextFromTheList)
{
    HWND combo = Make(CBS_DROPDOWNLIST);
    // For this kind the text can only be one of the items: "synth" matches Synth without regard to
    // case and selects it. A text that is not in the list is refused and leaves the five letters
    // of Synth in the field.
    EXPECT_EQ(SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("synth")), TRUE);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("nothing")), CB_ERR);
    EXPECT_EQ(GetWindowTextLength(combo), 5);
}

TEST_F(ComboBoxTest, ADropDownIsAsTallAsItsField)
{
    HWND combo = Make(CBS_DROPDOWNLIST);
    RECT rect;
    GetWindowRect(combo, &rect);
    EXPECT_LT(rect.bottom - rect.top, 100);
    RECT dropped;
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 100);
    EXPECT_FALSE(GetWindowLong(combo, GWL_STYLE) & WS_VSCROLL) << "the scroll bar is the list's";
}

// Sized again after creation, a closed drop-down keeps to its field and the new height goes to the
// list it drops.
TEST_F(ComboBoxTest, ADropDownSizedLaterStaysAsTallAsItsFieldAndDropsThatHigh)
{
    for (DWORD kind : { DWORD(CBS_DROPDOWNLIST), DWORD(CBS_DROPDOWN) }) {
        HWND combo = Make(kind);
        RECT closed;
        // The closed height is measured before the move and compared afterwards, so the test does
        // not depend on the size of the font.
        GetWindowRect(combo, &closed);
        MoveWindow(combo, 20, 20, 150, 160, TRUE);
        RECT rect;
        GetWindowRect(combo, &rect);
        EXPECT_EQ(rect.bottom - rect.top, closed.bottom - closed.top);
        EXPECT_EQ(rect.right - rect.left, 150);
        RECT dropped;
        SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        EXPECT_EQ(dropped.bottom - dropped.top, 160);
        DestroyWindow(combo);
    }
}

TEST_F(ComboBoxTest, TheArrowKeysChooseAndNotifyTheChange)
{
    HWND combo = Make(CBS_DROPDOWNLIST);
    SetFocus(combo);
    m_recorder.Take();
    // With nothing chosen, the first Down goes to 0, the second to 1, and Up returns to 0. The
    // letter then jumps to External at 2. That makes four changes and four notifications.
    SendMessage(combo, WM_KEYDOWN, VK_DOWN, 0);
    SendMessage(combo, WM_KEYDOWN, VK_DOWN, 0);
    SendMessage(combo, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    SendMessage(combo, WM_CHAR, 'e', 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(kCombo, CBN_SELCHANGE), Command(kCombo, CBN_SELCHANGE),
                                       Command(kCombo, CBN_SELCHANGE), Command(kCombo, CBN_SELCHANGE)));
}

TEST_F(ComboBoxTest, TheDroppedListChoosesWithTheMouseAndCloses)
{
    HWND combo = Make(CBS_DROPDOWNLIST);
    SetFocus(combo);
    m_recorder.Take();
    SendMessage(combo, WM_KEYDOWN, VK_F4, 0);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Without this answer IsDialogMessage would turn Enter into a press of the default button
    // while the list is open.
    EXPECT_EQ(SendMessage(combo, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS) << "Enter closes the list";
    // The third item of the list, under the field.
    RECT field;
    GetWindowRect(combo, &field);
    auto height = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
    // The middle of item 2 lies two and a half item heights below the field: with items 16 high, 2
    // * 16 + 8 = 40 pixels under it.
    POINT item { field.left + 10, field.bottom + 2 * height + height / 2 };
    ScreenToClient(combo, &item);
    LPARAM at = MAKELPARAM(static_cast<WORD>(item.x), static_cast<WORD>(item.y));
    // The press goes to the combo itself, with a point below its own client area. Pressing alone
    // chooses and closes; no release is sent.
    SendMessage(combo, WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(kCombo, CBN_DROPDOWN), Command(kCombo, CBN_CLOSEUP),
                                       Command(kCombo, CBN_SELENDOK), Command(kCombo, CBN_SELCHANGE)));
}

TEST_F(ComboBoxTest, EscapeClosesTheListAndKeepsTheChoiceBefore)
{
    HWND combo = Make(CBS_DROPDOWNLIST);
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // Down moves the choice from 0 to 1 while the list is open, so finding 0 at the end shows that
    // Escape put the old one back.
    SendMessage(combo, WM_KEYDOWN, VK_DOWN, 0);
    SendMessage(combo, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
}

TEST_F(ComboBoxTest, TypingInTheEditOfASimpleComboIsAnEditChange)
{
    HWND combo = Make(CBS_SIMPLE);
    HWND edit = GetWindow(combo, GW_CHILD);
    ASSERT_TRUE(edit);
    SendMessage(edit, WM_CHAR, 'x', 0);
    EXPECT_EQ(Text(combo), "x");
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(kCombo, CBN_EDITUPDATE), Command(kCombo, CBN_EDITCHANGE)));
    // The limit counts the whole text: "x" is already there, 'y' makes two characters and 'z' is
    // dropped.
    SendMessage(combo, CB_LIMITTEXT, 2, 0);
    SendMessage(edit, WM_CHAR, 'y', 0);
    SendMessage(edit, WM_CHAR, 'z', 0);
    EXPECT_EQ(Text(combo), "xy");
}

TEST_F(ComboBoxTest, TheUpArrowInADropDownsEditChoosesFromTheList)
{
    HWND combo = Make(CBS_DROPDOWN);
    HWND edit = GetWindow(combo, GW_CHILD);
    SetFocus(edit);
    m_recorder.Take();
    // With nothing chosen, Down in the edit takes the first item. All six letters of Mapper end up
    // selected, hence the range 0 to 6.
    SendMessage(edit, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Text(combo), "Mapper");
    EXPECT_EQ(SendMessage(combo, CB_GETEDITSEL, 0, 0), MAKELRESULT(0, 6)) << "the chosen text is selected";
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(kCombo, CBN_SELCHANGE)));
}

TEST_F(ComboBoxTest, CbDirFillsTheList)
{
    std::filesystem::create_directories(m_desktop.DriveC() / "SAVERS");
    for (const char* name : { "A.SCR", "B.SCR" })
        std::ofstream(m_desktop.DriveC() / "SAVERS" / name) << "x";
    HWND combo = Make(CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS, {});
    // CB_DIR answers with the index of the last name added, not with a count: two files give 1,
    // while CB_GETCOUNT gives 2.
    EXPECT_EQ(SendMessage(combo, CB_DIR, 0, reinterpret_cast<LPARAM>("C:\\SAVERS\\*.SCR")), 1);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
}

} // namespace
