// Buttons: their messages at the original's numbers, what a click does to each kind, the states
// they report, owner drawing, and the pixels of their look.

#include "DialogTestSupport.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives button controls by sending them messages and compares their check, state, dialog code and
// pixels with what each style promises. ButtonTest creates the buttons as children of the
// fixture's parent window, and m_recorder yields the notifications that reached that parent, so a
// test can check both the button's own state and what its owner was told. Owner drawing goes
// another way: a dialog procedure writes each draw request into a global list.
static_assert(BM_GETCHECK == WM_USER + 0 && BM_SETCHECK == WM_USER + 1, "the original's numbers");

class ButtonTest : public ControlTest {
protected:
    // For a child window the menu argument carries the control's id, which comes back in its
    // notifications. Every button is 80 by 20, which the click points and pixel tests rely on.
    HWND Make(DWORD style, int id, int y = 0)
    {
        return CreateWindow("BUTTON", "Button", WS_CHILD | WS_VISIBLE | style, 4, y, 80, 20, m_parent, HMENU(id),
            HINSTANCE(), nullptr);
    }

    // A press and release of the mouse at a point of the button's client area.
    static void Click(HWND button, POINT at = POINT { 10, 10 }, POINT release = POINT { 10, 10 })
    {
        // The position travels as x in the low word and y in the high word, in client coordinates.
        // The messages go straight to the window, so no hit testing takes place.
        SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
        SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(release.x), static_cast<WORD>(release.y)));
    }

    static UINT Check(HWND button) { return static_cast<UINT>(SendMessage(button, BM_GETCHECK, 0, 0)); }
};

TEST_F(ButtonTest, AClickOfEachKindChangesItsCheckAsTheKindSays)
{
    struct Case {
        DWORD style;
        std::vector<UINT> checks; // after each of three clicks
    };
    // Only the automatic kinds change themselves; the plain ones just notify and leave the check
    // to their owner. Three states run 0, 1, 2 and back to 0, while a radio button stays checked
    // however often it is clicked.
    const Case cases[] = {
        { BS_PUSHBUTTON, { 0, 0, 0 } },
        { BS_CHECKBOX, { 0, 0, 0 } },
        { BS_AUTOCHECKBOX, { 1, 0, 1 } },
        { BS_AUTO3STATE, { 1, 2, 0 } },
        { BS_RADIOBUTTON, { 0, 0, 0 } },
        { BS_AUTORADIOBUTTON, { 1, 1, 1 } },
    };
    int id = 10;
    for (const Case& c : cases) {
        // WS_GROUP puts each button in a group of its own, and a fresh id ties the recorded
        // commands to this case.
        HWND button = Make(c.style | WS_GROUP, ++id);
        std::vector<UINT> checks;
        for (int i = 0; i < 3; ++i) {
            Click(button);
            checks.push_back(Check(button));
        }
        EXPECT_EQ(checks, c.checks) << c.style;
        EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(id, BN_CLICKED), Command(id, BN_CLICKED), Command(id, BN_CLICKED)))
            << c.style;
        DestroyWindow(button);
    }
}

TEST_F(ButtonTest, AReleaseOutsideTheButtonIsNoClick)
{
    HWND button = Make(BS_AUTOCHECKBOX, 20);
    // The release at x 200 lies beyond the button's width of 80, so the press is dropped without a
    // check or a notification.
    Click(button, POINT { 10, 10 }, POINT { 200, 10 });
    EXPECT_EQ(Check(button), 0u);
    EXPECT_THAT(m_recorder.Take(), IsEmpty());
}

TEST_F(ButtonTest, TheSpaceBarClicksTheFocusedButton)
{
    HWND button = Make(BS_AUTOCHECKBOX | WS_TABSTOP, 21);
    SetFocus(button);
    SendMessage(button, WM_KEYDOWN, VK_SPACE, 0);
    // Masked to the pushed bit, because the focus bit is set at the same time.
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & 0x0004, 0x0004) << "pushed while the key is down";
    SendMessage(button, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(Check(button), 1u);
    // The whole value is compared, 1 + 8 = 9, so a pushed bit left behind would fail here.
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), 1 | 0x0008) << "checked and focused, no longer pushed";
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(21, BN_CLICKED)));
}

TEST_F(ButtonTest, AnAutomaticRadioButtonUnchecksTheOthersOfItsGroupOnly)
{
    HWND first = Make(BS_AUTORADIOBUTTON | WS_GROUP, 31, 0);
    HWND second = Make(BS_AUTORADIOBUTTON, 32, 20);
    // A group runs from one WS_GROUP button up to the next in creation order: 31 and 32 belong
    // together, and 33 starts another.
    HWND other = Make(BS_AUTORADIOBUTTON | WS_GROUP, 33, 40);
    // Both groups get a check first, so that the click can be seen to clear one and spare the
    // other.
    SendMessage(first, BM_SETCHECK, 1, 0);
    SendMessage(other, BM_SETCHECK, 1, 0);
    Click(second);
    EXPECT_EQ(Check(first), 0u);
    EXPECT_EQ(Check(second), 1u);
    EXPECT_EQ(Check(other), 1u);
}

TEST_F(ButtonTest, SetCheckKeepsToTheKindsStates)
{
    HWND box = Make(BS_CHECKBOX, 40);
    SendMessage(box, BM_SETCHECK, 2, 0);
    EXPECT_EQ(Check(box), 1u) << "two states only";
    HWND three = Make(BS_3STATE, 41);
    SendMessage(three, BM_SETCHECK, 2, 0);
    EXPECT_EQ(Check(three), 2u);
    HWND push = Make(BS_PUSHBUTTON, 42);
    SendMessage(push, BM_SETCHECK, 1, 0);
    EXPECT_EQ(Check(push), 0u) << "a push button has no check";
}

TEST_F(ButtonTest, TheStyleDecidesTheDialogCode)
{
    struct Case {
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        { BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON },
        { BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON },
        { BS_AUTOCHECKBOX, DLGC_BUTTON },
        { BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON },
        { BS_GROUPBOX, DLGC_STATIC },
        { BS_OWNERDRAW, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(Make(c.style, 50), WM_GETDLGCODE, 0, 0), c.code) << c.style;
    HWND button = Make(BS_PUSHBUTTON, 51);
    SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    // The kind sits in the low four bits of the style; the mask removes WS_CHILD, WS_VISIBLE and
    // the rest.
    EXPECT_EQ(GetWindowLong(button, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(ButtonTest, AGroupBoxLetsTheMouseThroughAndTakesNoClick)
{
    HWND group = Make(BS_GROUPBOX, 60);
    // HTTRANSPARENT passes the mouse on to the windows beneath, so controls inside the frame stay
    // reachable. Click bypasses that test, which shows that the box itself ignores the buttons
    // too.
    EXPECT_EQ(SendMessage(group, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    Click(group);
    EXPECT_THAT(m_recorder.Take(), IsEmpty());
}

// Global because a dialog procedure is a plain function with no fixture to write to; the test
// clears it before use.
std::vector<std::string> g_drawn;

BOOL OwnerProc(HWND, UINT msg, WPARAM, LPARAM lParam)
{
    // Returning TRUE for WM_INITDIALOG leaves the initial focus to the dialog manager; FALSE for
    // other messages asks for the default handling.
    if (msg != WM_DRAWITEM)
        return msg == WM_INITDIALOG;
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    g_drawn.push_back(std::to_string(item->CtlType) + " " + std::to_string(item->CtlID)
        + (item->itemState & ODS_SELECTED ? " selected" : "") + (item->itemState & ODS_DISABLED ? " disabled" : ""));
    return TRUE;
}

TEST_F(ButtonTest, AnOwnerDrawnButtonAsksItsParentToDrawIt)
{
    g_drawn.clear();
    HWND owner = CreateDialog(m_module, "EMPTY", HWND(), &OwnerProc);
    HWND button = CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 40, 20, owner, HMENU(70),
        HINSTANCE(), nullptr);
    ShowWindow(owner, SW_SHOWNORMAL);
    UpdateWindow(owner);
    // Each change is painted at once by the UpdateWindow after it; otherwise the invalid areas
    // would merge into one draw request. The pushed state is never taken back, so the last entry
    // still says selected.
    SendMessage(button, BM_SETSTATE, TRUE, 0);
    UpdateWindow(button);
    EnableWindow(button, FALSE);
    UpdateWindow(button);
    EXPECT_THAT(g_drawn, ElementsAre("4 70", "4 70 selected", "4 70 selected disabled"));
    DestroyWindow(owner);
}

TEST_F(ButtonTest, ThePushButtonIsDrawnInTheGreyThreeDLook)
{
    HWND button = Make(BS_DEFPUSHBUTTON, 80);
    // Painting is deferred until asked for, so it is forced before any pixel is read.
    UpdateWindow(m_parent);
    HDC dc = GetDC(button);
    EXPECT_EQ(GetPixel(dc, 40, 0), GetSysColor(COLOR_WINDOWFRAME)) << "the outline";
    EXPECT_EQ(GetPixel(dc, 40, 1), GetSysColor(COLOR_WINDOWFRAME)) << "twice as thick for the default";
    EXPECT_EQ(GetPixel(dc, 40, 2), GetSysColor(COLOR_BTNHIGHLIGHT)) << "the light edge";
    // The two-pixel outline takes rows 18 and 19 of the 20, which makes 17 the last row inside it.
    EXPECT_EQ(GetPixel(dc, 40, 18 - 1), GetSysColor(COLOR_BTNSHADOW)) << "the shadow";
    EXPECT_EQ(GetPixel(dc, 5, 10), GetSysColor(COLOR_BTNFACE)) << "the face";
    EXPECT_NE(GetPixel(dc, 0, 0), GetSysColor(COLOR_WINDOWFRAME)) << "a corner left out";
    ReleaseDC(button, dc);
}

} // namespace
