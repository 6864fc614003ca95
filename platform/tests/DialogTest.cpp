// Dialogs made from a compiled template with one control of every class: what they are made of,
// the messages their procedure hears, the focus, and the modal loop.

#include "DialogTestSupport.h"
#include "WindowTestLog.h"
#include "platform/Hooks.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/Rects.h"
#include "platform/Text.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Makes dialogs from the templates of a test module and checks their controls, focus, keyboard
// handling and modal loop. DialogRecorder::Proc serves as the dialog procedure and logs what it
// hears as text; a handler set on the recorder can answer messages itself, and must be set before
// creation if it is to see WM_INITDIALOG. Tests call Take to drop what earlier steps logged. Input
// is either queued on the desktop and run by PumpDialog or by DialogBox's own loop, or built with
// MessageFor and handed straight to IsDialogMessage.
class DialogTest : public ::testing::Test {
protected:
    // The module is loaded by the member initializer, before SetUp runs. A fatal failure here
    // makes the framework skip the test body, so the tests need not check the handle themselves.
    void SetUp() override { ASSERT_TRUE(m_module) << "TESTDLG must load"; }

    HWND Create(LPCSTR name, LPARAM param = 0, HWND owner = HWND())
    {
        return CreateDialogParam(m_module, name, owner, &DialogRecorder::Proc, param);
    }

    // Declared first so that the desktop exists before the module is loaded, and is destroyed
    // after the members below it.
    TestDesktop m_desktop;
    HINSTANCE m_module = TestDialogs();
    DialogRecorder m_recorder;
};

std::string ClassOf(HWND hwnd)
{
    char name[32] {};
    GetClassName(hwnd, name, sizeof name);
    return name;
}

TEST_F(DialogTest, TheControlsAreMadeInTemplateOrderWithTheirClasses)
{
    HWND dialog = Create("EVERYCONTROL");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(ClassOf(dialog), kDialogClassName);
    std::vector<std::string> made;
    // Walks the siblings from the first child on. The list matches the template only if each
    // control was placed behind the ones made before it.
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        made.push_back(std::to_string(GetDlgCtrlID(h)) + " " + ClassOf(h));
    EXPECT_THAT(made,
        ElementsAre("101 STATIC", "102 EDIT", "110 STATIC", "103 BUTTON", "104 BUTTON", "105 BUTTON", "106 BUTTON",
            "107 LISTBOX", "108 COMBOBOX", "109 SCROLLBAR", "111 EDIT", "1 BUTTON", "2 BUTTON"));
    char caption[32] {};
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Every Control");
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_PICTURE, STM_GETICON, 0, 0) != 0, true) << "the icon named by number";
}

TEST_F(DialogTest, DialogUnitsBecomePixelsWithTheSystemFontsBaseUnits)
{
    HWND dialog = Create("EVERYCONTROL");
    ASSERT_TRUE(dialog);
    DWORD units = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(units), 0);
    EXPECT_GT(HIWORD(units), 0);
    // Horizontal dialog units are quarters of the base width and vertical ones eighths of the base
    // height. With base units of 8 by 16, for instance, left 40 becomes 40 * 8 / 4 = 80 and bottom
    // 18 becomes 18 * 16 / 8 = 36. The test calculates with the real base units, so it holds for
    // other font sizes too.
    RECT expected { 40, 6, 140, 18 }; // the name edit: 40, 6, 100 x 12
    MapDialogRect(dialog, &expected);
    EXPECT_EQ(expected.left, 40 * LOWORD(units) / 4);
    EXPECT_EQ(expected.bottom, 18 * HIWORD(units) / 8);
    RECT edit = WindowRectOf(GetDlgItem(dialog, IDC_NAME));
    POINT origin { 0, 0 };
    // The window rectangle is in screen coordinates, while the template places controls from the
    // corner of the client area. Taking away that corner's screen position makes the two
    // comparable.
    ClientToScreen(dialog, &origin);
    OffsetRect(&edit, -origin.x, -origin.y);
    EXPECT_EQ(edit, expected);
    // The size in the template, 220 by 140 units, is that of the client area; caption and border
    // come on top of it.
    RECT client = ClientRectOf(dialog);
    EXPECT_EQ(client.right, 220 * LOWORD(units) / 4);
    EXPECT_EQ(client.bottom, 140 * HIWORD(units) / 8);
}

TEST_F(DialogTest, TheProcedureFirstHearsInitDialogWithTheFirstTabStopAndTheParameter)
{
    HWND dialog = Create("EVERYCONTROL", 77);
    ASSERT_TRUE(dialog);
    // The label 101 comes first in the template but is no tab stop, so the edit 102 is the control
    // offered.
    EXPECT_THAT(m_recorder.Take(), ElementsAre("init focus 102 param 77"));
}

TEST_F(DialogTest, TheFirstTabStopHasTheFocusWithItsTextSelectedOnceTheDialogShows)
{
    HWND dialog = Create("EVERYCONTROL");
    ASSERT_TRUE(dialog);
    HWND name = GetDlgItem(dialog, IDC_NAME);
    SetWindowText(name, "Tune");
    ShowWindow(dialog, SW_SHOWNORMAL);
    EXPECT_EQ(GetFocus(), name);
    // The low word is the start of the selection and the high word its end: 0 to 4 covers all of
    // "Tune".
    EXPECT_EQ(SendMessage(name, EM_GETSEL, 0, 0), MAKELRESULT(0, 4));
}

TEST_F(DialogTest, InitDialogAnsweringFalseLeavesTheFocusWhereTheProcedurePutIt)
{
    m_recorder.SetHandler([](HWND dialog, UINT msg, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (msg != WM_INITDIALOG)
            return std::nullopt;
        // With TRUE as lParam, wParam is the handle of the control to go to; with FALSE it would
        // be a direction. Answering FALSE to WM_INITDIALOG afterwards keeps the dialog from moving
        // the focus to its first tab stop.
        SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, IDC_LIST).value, TRUE);
        return FALSE;
    });
    HWND dialog = Create("EVERYCONTROL");
    ShowWindow(dialog, SW_SHOWNORMAL);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_LIST));
}

TEST_F(DialogTest, TabStopsFollowTheTemplateAndWrapRound)
{
    HWND dialog = Create("EVERYCONTROL");
    // IDC_LOOP is absent because it shares a group with IDC_NORMAL and is reached by the arrow
    // keys. IDC_NAME stands at both ends to show the wrap.
    const int order[]
        = { IDC_NAME, IDC_NORMAL, IDC_SHUFFLE, IDC_LIST, IDC_COMBO, IDC_SCROLL, IDC_NOTES, IDOK, IDCANCEL, IDC_NAME };
    std::vector<int> forward { IDC_NAME };
    // The loop stops by length, since a search that wraps round gives no null handle to stop at.
    for (HWND h = GetDlgItem(dialog, IDC_NAME); forward.size() < std::size(order);) {
        h = GetNextDlgTabItem(dialog, h, FALSE);
        forward.push_back(GetDlgCtrlID(h));
    }
    EXPECT_THAT(forward, ElementsAreArray(order));
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDC_NAME), TRUE), GetDlgItem(dialog, IDCANCEL));
    EXPECT_EQ(GetNextDlgTabItem(dialog, HWND(), FALSE), GetDlgItem(dialog, IDC_NAME));
    EnableWindow(GetDlgItem(dialog, IDC_NORMAL), FALSE);
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDC_NAME), FALSE), GetDlgItem(dialog, IDC_SHUFFLE))
        << "a disabled control is passed over";
}

TEST_F(DialogTest, GroupsRunFromOneGroupStyleToTheNext)
{
    HWND dialog = Create("EVERYCONTROL");
    HWND normal = GetDlgItem(dialog, IDC_NORMAL);
    HWND loop = GetDlgItem(dialog, IDC_LOOP);
    // The group has two members, so the next and the previous one are both the other button, and
    // the search wraps inside the group instead of running on to the check box.
    EXPECT_EQ(GetNextDlgGroupItem(dialog, normal, FALSE), loop);
    EXPECT_EQ(GetNextDlgGroupItem(dialog, loop, FALSE), normal);
    EXPECT_EQ(GetNextDlgGroupItem(dialog, normal, TRUE), loop);
}

TEST_F(DialogTest, TheTabKeyMovesTheFocusThroughIsDialogMessage)
{
    HWND dialog = Create("EVERYCONTROL");
    ShowWindow(dialog, SW_SHOWNORMAL);
    // Key queues the event at the current virtual time; the dialog learns of it when PumpDialog
    // fetches it.
    m_desktop.Key(m_desktop.ElapsedMs(), VK_TAB, true);
    m_desktop.Key(m_desktop.ElapsedMs(), VK_TAB, false);
    PumpDialog(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NORMAL));
    // Shift goes down before Tab and comes up after it, so that it counts as held when Tab is
    // handled and the focus moves backwards.
    m_desktop.Key(m_desktop.ElapsedMs(), VK_SHIFT, true);
    m_desktop.Key(m_desktop.ElapsedMs(), VK_TAB, true);
    m_desktop.Key(m_desktop.ElapsedMs(), VK_TAB, false);
    m_desktop.Key(m_desktop.ElapsedMs(), VK_SHIFT, false);
    PumpDialog(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NAME));
}

TEST_F(DialogTest, ArrowsMoveWithinTheGroupAndPressTheRadioButtons)
{
    HWND dialog = Create("EVERYCONTROL");
    ShowWindow(dialog, SW_SHOWNORMAL);
    // Normal is checked first, so that finding it clear at the end shows the arrow key moved the
    // mark and not just the focus.
    CheckRadioButton(dialog, IDC_NORMAL, IDC_LOOP, IDC_NORMAL);
    SetFocus(GetDlgItem(dialog, IDC_NORMAL));
    m_recorder.Take();
    m_desktop.Key(m_desktop.ElapsedMs(), VK_DOWN, true);
    m_desktop.Key(m_desktop.ElapsedMs(), VK_DOWN, false);
    PumpDialog(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_LOOP));
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_LOOP), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_NORMAL), 0u);
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(IDC_LOOP, BN_CLICKED)));
}

TEST_F(DialogTest, TheNotificationsOfTheControlsReachTheDialogProcedure)
{
    HWND dialog = Create("EVERYCONTROL");
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    m_recorder.Take();

    // Setting the text of an edit from the program notifies just as typing does, with EN_UPDATE
    // before EN_CHANGE.
    SetDlgItemText(dialog, IDC_NAME, "Song");
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(IDC_NAME, EN_UPDATE), Command(IDC_NAME, EN_CHANGE)));

    POINT shuffle = CenterOf(GetDlgItem(dialog, IDC_SHUFFLE));
    m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, true, shuffle);
    m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, false, shuffle);
    PumpDialog(dialog);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHUFFLE), 1u);
    // The press moves the focus before the click is complete, so the edit reports its loss ahead
    // of BN_CLICKED.
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(IDC_NAME, EN_KILLFOCUS), Command(IDC_SHUFFLE, BN_CLICKED)));

    HWND list = GetDlgItem(dialog, IDC_LIST);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("beta"));
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("alpha"));
    RECT first;
    SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    // LB_GETITEMRECT answers in the list's client coordinates; the middle of the item is converted
    // to the screen because MouseButton takes screen points.
    POINT item { (first.left + first.right) / 2, (first.top + first.bottom) / 2 };
    ClientToScreen(list, &item);
    m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, true, item);
    m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, false, item);
    PumpDialog(dialog);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(IDC_LIST, LBN_SETFOCUS), Command(IDC_LIST, LBN_SELCHANGE)));

    HWND combo = GetDlgItem(dialog, IDC_COMBO);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
    // The focus is moved by hand and the recorder emptied, so the notifications of that move stay
    // out of the check on the Down key.
    SetFocus(combo);
    m_recorder.Take();
    m_desktop.Key(m_desktop.ElapsedMs(), VK_DOWN, true);
    m_desktop.Key(m_desktop.ElapsedMs(), VK_DOWN, false);
    PumpDialog(dialog);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(IDC_COMBO, CBN_SELCHANGE)));

    HWND scroll = GetDlgItem(dialog, IDC_SCROLL);
    // The bar needs a range to scroll in; with nothing to scroll its arrows would have no effect
    // to report.
    SetScrollRange(scroll, SB_CTL, 0, 10, FALSE);
    RECT bar = WindowRectOf(scroll);
    // Three pixels in from the right edge lies on the arrow. The press there sends code 1,
    // SB_LINERIGHT, and the release code 8, SB_ENDSCROLL.
    POINT rightArrow { bar.right - 3, (bar.top + bar.bottom) / 2 };
    m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, true, rightArrow);
    m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, false, rightArrow);
    PumpDialog(dialog);
    EXPECT_THAT(m_recorder.Take(),
        ElementsAre(Command(IDC_COMBO, CBN_KILLFOCUS), "hscroll 1 at 0 from 109", "hscroll 8 at 0 from 109"));
}

TEST_F(DialogTest, EnterAndEscapeBecomeCommandsOfTheDefaultAndCancelButtons)
{
    HWND dialog = Create("EVERYCONTROL");
    ShowWindow(dialog, SW_SHOWNORMAL);
    m_recorder.Take();
    // The recorder does not end the dialog on a command, so the dialog that has handled Enter is
    // still there for Escape.
    for (int key : { VK_RETURN, VK_ESCAPE }) {
        m_desktop.Key(m_desktop.ElapsedMs(), key, true);
        m_desktop.Key(m_desktop.ElapsedMs(), key, false);
    }
    PumpDialog(dialog);
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(IDOK, BN_CLICKED), Command(IDCANCEL, BN_CLICKED)));
}

TEST_F(DialogTest, EnterPressesTheFocusedPushButtonOrTheDefaultIdSet)
{
    HWND dialog = Create("EVERYCONTROL");
    ShowWindow(dialog, SW_SHOWNORMAL);
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    // WM_NEXTDLGCTL is used instead of SetFocus because it moves the default button's mark along
    // with the focus.
    SendMessage(dialog, WM_NEXTDLGCTL, cancel.value, TRUE);
    EXPECT_EQ(SendMessage(cancel, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON)
        << "the focused push button shows as the default";
    EXPECT_EQ(SendDlgItemMessage(dialog, IDOK, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON, DLGC_UNDEFPUSHBUTTON);
    m_recorder.Take();
    // Enter goes to the focused push button, so the command is Cancel's although OK is the
    // dialog's default.
    MSG enter = MessageFor(cancel, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(IsDialogMessage(dialog, &enter));
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, IDC_NAME).value, TRUE);
    EXPECT_EQ(SendDlgItemMessage(dialog, IDOK, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON)
        << "the default goes back to OK";
    // The dialog keeps the id it is given, even that of a check box. The answer to DM_GETDEFID has
    // the id in the low word and DC_HASDEFID in the high word.
    SendMessage(dialog, DM_SETDEFID, IDC_SHUFFLE, 0);
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDC_SHUFFLE, DC_HASDEFID));
    MSG again = MessageFor(GetDlgItem(dialog, IDC_NAME), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(IsDialogMessage(dialog, &again));
    // The EN_SETFOCUS between the two commands comes from moving the focus back to the edit.
    EXPECT_THAT(m_recorder.Take(),
        ElementsAre(Command(IDCANCEL, BN_CLICKED), Command(IDC_NAME, EN_SETFOCUS), Command(IDC_SHUFFLE, BN_CLICKED)));
}

TEST_F(DialogTest, ADisabledDefaultButtonIsNotPressed)
{
    HWND dialog = Create("EVERYCONTROL");
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    m_recorder.Take();
    MSG enter = MessageFor(GetDlgItem(dialog, IDC_NAME), WM_KEYDOWN, VK_RETURN, 0);
    // The key still counts as handled although nothing is pressed, so a caller's loop must not
    // dispatch it as well.
    EXPECT_TRUE(IsDialogMessage(dialog, &enter));
    EXPECT_TRUE(m_recorder.Take().empty());
}

TEST_F(DialogTest, AMessageOutsideTheDialogIsNotTaken)
{
    HWND dialog = Create("EVERYCONTROL");
    HWND other = Create("EMPTY");
    // The message belongs to a window that is neither the dialog nor one of its children. FALSE
    // tells the caller to translate and dispatch it itself.
    MSG key = MessageFor(other, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(IsDialogMessage(dialog, &key));
}

// Kept outside the fixture because a hook is a plain function and has no object to reach its state
// through.
HHOOK g_filter;
std::vector<int> g_filterCodes;

// Notes the code of each call and takes F1 for itself: a nonzero answer ends the handling of that
// message. Other messages are passed down the hook chain, whose answer decides.
LRESULT SwallowingFilter(int code, WPARAM wParam, LPARAM lParam)
{
    g_filterCodes.push_back(code);
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1)
        return TRUE;
    return CallNextHookEx(g_filter, code, wParam, lParam);
}

TEST_F(DialogTest, TheMessageFilterHookSeesDialogMessagesFirst)
{
    HWND dialog = Create("EVERYCONTROL");
    // The list outlives a single test, so it is emptied in case the test runs more than once in
    // the process.
    g_filterCodes.clear();
    // Installed for the current task, the one that calls IsDialogMessage below.
    g_filter = SetWindowsHookEx(WH_MSGFILTER, SwallowingFilter, HINSTANCE(), GetCurrentTask());
    ASSERT_TRUE(g_filter);
    m_recorder.Take();
    MSG help = MessageFor(GetDlgItem(dialog, IDC_NAME), WM_KEYDOWN, VK_F1, 0);
    EXPECT_TRUE(IsDialogMessage(dialog, &help));
    MSG enter = MessageFor(GetDlgItem(dialog, IDC_NAME), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(IsDialogMessage(dialog, &enter));
    UnhookWindowsHookEx(g_filter);
    EXPECT_THAT(g_filterCodes, ElementsAre(MSGF_DIALOGBOX, MSGF_DIALOGBOX));
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(IDOK, BN_CLICKED))) << "F1 went to the hook only";
}

TEST_F(DialogTest, AMnemonicGoesToItsControl)
{
    HWND dialog = Create("EVERYCONTROL");
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetFocus(GetDlgItem(dialog, IDOK));
    m_recorder.Take();
    // The focus is on a button, which has no use for typed letters, so a plain 's' serves as a
    // mnemonic without Alt. It both moves the focus to the check box and clicks it.
    MSG shuffle = MessageFor(GetDlgItem(dialog, IDOK), WM_CHAR, 's', 0);
    EXPECT_TRUE(IsDialogMessage(dialog, &shuffle));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_SHUFFLE));
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHUFFLE), 1u);
    // Bit 29 of lParam says that Alt is held, as it is for a WM_SYSCHAR. The letter belongs to a
    // label, which cannot take the focus, so the next control gets it.
    MSG label = MessageFor(GetDlgItem(dialog, IDC_SHUFFLE), WM_SYSCHAR, 'n', 1 << 29);
    EXPECT_TRUE(IsDialogMessage(dialog, &label));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NAME)) << "a label's letter goes to the control after it";
}

TEST_F(DialogTest, ClosingTheDialogPressesCancel)
{
    HWND dialog = Create("EVERYCONTROL");
    m_recorder.Take();
    // Closing becomes the same command as the Cancel button and Escape, so a dialog procedure can
    // handle all three ways out in one place.
    SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpDialog(dialog);
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(IDCANCEL, BN_CLICKED)));
}

TEST_F(DialogTest, ATemplateFontGoesToTheDialogAndEveryControl)
{
    HWND dialog = Create("FONTED");
    ASSERT_TRUE(dialog);
    // The font message comes ahead of WM_INITDIALOG, so the font is already known when the
    // procedure sets up its controls.
    EXPECT_THAT(m_recorder.Take(), ElementsAre("setfont", "init focus 1 param 0"));
    auto font = static_cast<WORD>(SendMessage(dialog, WM_GETFONT, 0, 0));
    EXPECT_NE(font, 0);
    // The controls hold the same font handle as the dialog, not fonts of their own with equal
    // looks.
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_LABEL, WM_GETFONT, 0, 0), font);
    EXPECT_EQ(SendDlgItemMessage(dialog, IDOK, WM_GETFONT, 0, 0), font);
    LOGFONT logFont;
    ASSERT_GT(GetObject(HFONT(font), sizeof logFont, &logFont), 0);
    EXPECT_STREQ(logFont.lfFaceName, "Helv");
    // A negative height asks for the height of the characters; a positive one would mean the whole
    // cell, with the leading.
    EXPECT_EQ(logFont.lfHeight, -11);
}

TEST_F(DialogTest, AnEmptyTemplateGivesNoFocusToInitDialog)
{
    HWND dialog = Create("EMPTY");
    ASSERT_TRUE(dialog);
    EXPECT_THAT(m_recorder.Take(), ElementsAre("init focus 0 param 0"));
}

TEST_F(DialogTest, AMissingTemplateMakesNoDialog)
{
    EXPECT_FALSE(Create("NOSUCHDIALOG"));
    WindowTestLog log;
    HWND owner = log.Create("owner", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    // A modal box disables its owner while it runs. When no dialog can be made, the owner must
    // come out enabled, or the user could not go on working in it.
    EXPECT_EQ(DialogBox(m_module, "NOSUCHDIALOG", owner, &DialogRecorder::Proc), -1);
    EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner is left enabled";
}

TEST_F(DialogTest, DialogBoxRunsUntilEndDialogWithTheOwnerDisabled)
{
    WindowTestLog log;
    HWND owner = log.Create("owner", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 300, 200 });
    // Starts as true, so the check below also fails if WM_INITDIALOG never arrives.
    bool ownerEnabledInside = true;
    char typed[16] {};
    m_recorder.SetHandler([&](HWND dialog, UINT msg, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
        if (msg == WM_INITDIALOG)
            ownerEnabledInside = IsWindowEnabled(owner) != FALSE;
        if (msg == WM_COMMAND && wParam == IDOK) {
            // The text is read while the edit still exists; once DialogBox returns, the dialog and
            // its controls are gone.
            GetDlgItemText(dialog, IDC_NAME, typed, sizeof typed);
            EndDialog(dialog, 42);
            return TRUE;
        }
        return std::nullopt;
    });
    // The user's keys are waiting before the box is up: they reach it through its own loop.
    for (UINT key : { UINT('A'), UINT('B'), UINT(VK_RETURN) }) {
        m_desktop.Key(m_desktop.ElapsedMs(), key, true);
        m_desktop.Key(m_desktop.ElapsedMs(), key, false);
    }
    EXPECT_EQ(DialogBox(m_module, "EVERYCONTROL", owner, &DialogRecorder::Proc), 42);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The keys were queued without Shift, so the key codes of A and B give small letters.
    EXPECT_STREQ(typed, "ab");
}

TEST_F(DialogTest, EndDialogInsideInitDialogEndsAtOnce)
{
    m_recorder.SetHandler([](HWND dialog, UINT msg, WPARAM, LPARAM) -> std::optional<BOOL> {
        // The dialog is ended before the modal loop has handled any input. DialogBoxParam must
        // notice this and return 5 without waiting for a message.
        if (msg == WM_INITDIALOG)
            EndDialog(dialog, 5);
        return std::nullopt;
    });
    EXPECT_EQ(DialogBoxParam(m_module, "EMPTY", HWND(), &DialogRecorder::Proc, 9), 5);
}

TEST_F(DialogTest, AModalDialogWithNothingToDoFailsTheTestAtOnce)
{
    // In this style the child process runs the test again from the start instead of continuing
    // from a fork, which matters when the process has other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No input is queued and no timer is set, so nothing could ever end this box. The desktop
    // stops the process with a message instead of letting the test hang.
    EXPECT_DEATH(DialogBoxParam(m_module, "EMPTY", HWND(), &DialogRecorder::Proc, 0),
        "modal loop of dialog .* waits on virtual time with nothing left to do");
}

TEST_F(DialogTest, AnOwnerDestroyedFromTheDialogEndsTheLoop)
{
    WindowTestLog log;
    HWND owner = log.Create("owner", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 300, 200 });
    m_recorder.SetHandler([&](HWND dialog, UINT msg, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
        if (msg == WM_COMMAND && wParam == IDOK) {
            // The result is stored before the owner is destroyed. The dialog goes down with its
            // owner while its own procedure is still running, and DialogBox must still return 7.
            EndDialog(dialog, 7);
            DestroyWindow(owner);
            return TRUE;
        }
        return std::nullopt;
    });
    m_desktop.Key(m_desktop.ElapsedMs(), VK_RETURN, true);
    EXPECT_EQ(DialogBox(m_module, "EVERYCONTROL", owner, &DialogRecorder::Proc), 7);
    EXPECT_FALSE(IsWindow(owner));
}

TEST_F(DialogTest, AQuitMessageEndsTheLoopAndIsPostedAgain)
{
    m_recorder.SetHandler([](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<BOOL> {
        // The quit is meant for the whole program, so the box gives up with -1 and posts it again
        // for the loop outside. The exit code 3 must survive in wParam.
        if (msg == WM_INITDIALOG)
            PostQuitMessage(3);
        return std::nullopt;
    });
    EXPECT_EQ(DialogBox(m_module, "EMPTY", HWND(), &DialogRecorder::Proc), -1);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
}

// Window procedure of a private dialog class that handles OK itself. Everything else goes to
// DefDlgProc, without which the window would lose the focus and default button handling of a
// dialog.
LRESULT OwnClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && wParam == IDOK) {
        EndDialog(hwnd, 15);
        return 0;
    }
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

TEST_F(DialogTest, ATemplateNamingAClassMakesTheDialogOfThatClass)
{
    WNDCLASS wc;
    wc.lpfnWndProc = &OwnClassProc;
    // DefDlgProc keeps its own data in these extra bytes of the window, so a class that uses it
    // must reserve at least this many.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = m_module;
    wc.lpszClassName = "TestDlgClass";
    ASSERT_TRUE(RegisterClass(&wc));
    WindowTestLog log;
    HWND owner = log.Create("owner", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 300, 200 });
    m_desktop.Key(m_desktop.ElapsedMs(), VK_RETURN, true);
    // The first 15 is the number of the template, the last one the result OwnClassProc passes to
    // EndDialog. No dialog procedure is given, so the class procedure alone must end the box.
    EXPECT_EQ(DialogBox(m_module, MAKEINTRESOURCE(15), owner, nullptr), 15);
}

TEST_F(DialogTest, AnOwnerDestroyedInsideInitDialogTakesTheDialogWithIt)
{
    WindowTestLog log;
    HWND owner = log.Create("owner", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 300, 200 });
    m_recorder.SetHandler([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<BOOL> {
        // Destroying the owner takes the owned dialog along in the middle of its creation.
        // DialogBox then has no window to run a loop for and answers -1.
        if (msg == WM_INITDIALOG)
            DestroyWindow(owner);
        return std::nullopt;
    });
    EXPECT_EQ(DialogBox(m_module, "EVERYCONTROL", owner, &DialogRecorder::Proc), -1);
    EXPECT_FALSE(IsWindow(owner));
}

// The system class's procedure, stored by the test before it creates a window so that FrontProc
// can pass messages on to it.
WNDPROC g_dialogProc;

// A class in front of the system dialog class that answers the creation messages itself, as the
// programs' own dialog class does.
LRESULT FrontProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE needs a nonzero answer or the window is not made, so it goes to DefWindowProc.
    // The system procedure therefore sees neither creation message and must manage without having
    // prepared anything there.
    if (msg == WM_NCCREATE)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    // Zero lets the creation go on; -1 would destroy the window.
    if (msg == WM_CREATE)
        return 0;
    return CallWindowProc(g_dialogProc, hwnd, msg, wParam, lParam);
}

TEST_F(DialogTest, TheSystemDialogClassWorksBehindAClassThatTakesTheCreationMessages)
{
    WNDCLASS system;
    ASSERT_TRUE(GetClassInfo(HINSTANCE(), kDialogClassName, &system));
    EXPECT_EQ(system.cbWndExtra, DLGWINDOWEXTRA);
    g_dialogProc = system.lpfnWndProc;
    // Copying the system class carries over cbWndExtra, the room the dialog procedure behind
    // FrontProc needs.
    WNDCLASS front = system;
    front.lpfnWndProc = &FrontProc;
    // Without this flag the copy is registered as a class of its module alone and not for every
    // program.
    front.style &= ~CS_GLOBALCLASS;
    front.lpszClassName = "FrontDlg";
    ASSERT_TRUE(RegisterClass(&front));
    // Made by CreateWindow and not from a template, so none of the steps of CreateDialog have run
    // for this window.
    HWND dialog = CreateWindow("FrontDlg", "", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(dialog);
    // This slot is where the dialog class looks for the dialog procedure; CreateDialog would have
    // filled it.
    SetWindowLong(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(&DialogRecorder::Proc));
    HWND button = CreateWindow("BUTTON", "Go", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 40, 20, dialog,
        HMENU(9), HINSTANCE(), nullptr);
    // No default button has been named yet, so the answer is 0, without the DC_HASDEFID mark.
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), 0);
    SendMessage(dialog, DM_SETDEFID, 9, 0);
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(9, DC_HASDEFID));
    // Naming the default id also gives the button itself the look and the code of a default
    // button.
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
    MSG enter = MessageFor(button, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(IsDialogMessage(dialog, &enter));
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(9, BN_CLICKED)));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, DwlMsgResultIsTheAnswerOfAHandledMessage)
{
    HWND dialog = Create("EMPTY");
    m_recorder.SetHandler([](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (msg != WM_USER + 100)
            return std::nullopt;
        // A dialog procedure's own return value says only whether it handled the message. The real
        // answer goes in this slot, set just before returning TRUE so that no message sent in
        // between can replace it.
        SetWindowLong(hwnd, DWL_MSGRESULT, 1234);
        return TRUE;
    });
    // The offset of 100 keeps clear of DM_GETDEFID and DM_SETDEFID, which take the first numbers
    // from WM_USER on.
    EXPECT_EQ(SendMessage(dialog, WM_USER + 100, 0, 0), 1234);
    SetWindowLong(dialog, DWL_USER, 99);
    EXPECT_EQ(GetWindowLong(dialog, DWL_USER), 99);
}

TEST_F(DialogTest, TheDialogItemCallsReadAndWriteTheControls)
{
    HWND dialog = Create("EVERYCONTROL");
    SetDlgItemInt(dialog, IDC_NAME, static_cast<UINT>(-12), TRUE);
    char text[16] {};
    GetDlgItemText(dialog, IDC_NAME, text, sizeof text);
    EXPECT_STREQ(text, "-12");
    BOOL ok = FALSE;
    // The call returns an unsigned value even for a signed reading; the cast takes the low 16 bits
    // as signed, so 0xFFF4 becomes -12.
    EXPECT_EQ(static_cast<SHORT>(GetDlgItemInt(dialog, IDC_NAME, &ok, TRUE)), -12);
    EXPECT_TRUE(ok);
    GetDlgItemInt(dialog, IDC_NAME, &ok, FALSE);
    EXPECT_FALSE(ok) << "no sign without isSigned";
    // Leading blanks are skipped. 40000 fits in 16 unsigned bits but is over 32767, so the same
    // text fails when a signed value is asked for.
    SetDlgItemText(dialog, IDC_NAME, " 40000");
    EXPECT_EQ(GetDlgItemInt(dialog, IDC_NAME, &ok, FALSE), 40000u);
    EXPECT_TRUE(ok);
    GetDlgItemInt(dialog, IDC_NAME, &ok, TRUE);
    EXPECT_FALSE(ok) << "too big for a signed value";
    // A letter behind the digits makes the whole reading fail; the 12 is not accepted as a partial
    // result.
    SetDlgItemText(dialog, IDC_NAME, "12x");
    GetDlgItemInt(dialog, IDC_NAME, &ok, FALSE);
    EXPECT_FALSE(ok);
    CheckDlgButton(dialog, IDC_SHUFFLE, 1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHUFFLE), 1u);
    CheckRadioButton(dialog, IDC_NORMAL, IDC_LOOP, IDC_LOOP);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_NORMAL), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_LOOP), 1u);
    EXPECT_FALSE(GetDlgItem(dialog, 999));
    // The buffer still holds "-12" from above, so finding it empty shows that the call clears it
    // even when the control does not exist.
    EXPECT_EQ(GetDlgItemText(dialog, 999, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

} // namespace
