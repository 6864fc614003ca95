// The sequencer's dialog builder: plain system dialogs from DIALOG templates in pixels, placed from
// their owner, given their controls and WM_INITDIALOG, and shown only then.

#include "TemplateBuilder.h"

#include "sequencer/app/DialogKit.h"

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Menus.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using rack::testing::TemplateBuilder;

namespace {

// Class codes that a template can hold in place of a class name; Item also takes a name as text.
constexpr BYTE kButton = 0x80;
constexpr BYTE kEdit = 0x81;
constexpr BYTE kStatic = 0x82;
// Stands in a template for a place or size left to the system.
constexpr int kDefault = 0x8000;
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
// A control as a resource script gives it.
constexpr DWORD kControl = WS_CHILD | kTab;

// What the dialog procedure heard.
struct Hearing {
    std::vector<UINT> messages;
    HWND initFocus;
    bool visibleAtInit = false;
    // What HearingProc answers to WM_INITDIALOG: TRUE lets the offered control have the focus,
    // FALSE leaves the focus alone.
    BOOL initAnswer = TRUE;
};
// A dialog procedure is a plain function without access to the fixture, so the running test leaves
// its record here. Null between tests.
Hearing* g_heard = nullptr;

BOOL HearingProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    if (!g_heard)
        return FALSE;
    g_heard->messages.push_back(msg);
    // Everything but WM_INITDIALOG is recorded and answered FALSE, which leaves it to the default
    // handling.
    if (msg != WM_INITDIALOG)
        return FALSE;
    g_heard->initFocus = HWND(static_cast<WORD>(wParam));
    // Taken during the message, because afterwards the dialog may have been shown already.
    g_heard->visibleAtInit = IsWindowVisible(dialog);
    return g_heard->initAnswer;
}

class DialogKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_heard = &m_heard;
        // The place 100, 50 comes back in the expected positions of the popup tests.
        m_owner = CreateWindow("STATIC", "Owner", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 50, 300, 200, HWND(),
            HMENU(), HINSTANCE(), nullptr);
        ASSERT_TRUE(m_owner);
    }
    void TearDown() override
    {
        // Cleared first: destroying the owner also destroys dialogs still attached to it, and
        // their last messages should no longer be recorded.
        g_heard = nullptr;
        DestroyWindow(m_owner);
    }

    HWND Build(const TemplateBuilder& builder)
    {
        return BuildDialogFromTemplate(HINSTANCE(), builder.Bytes(), m_owner, HearingProc);
    }
    bool Heard(UINT msg) const
    {
        return std::find(m_heard.messages.begin(), m_heard.messages.end(), msg) != m_heard.messages.end();
    }
    // In screen coordinates, for children as well.
    static RECT Placed(HWND hwnd)
    {
        RECT rect;
        GetWindowRect(hwnd, &rect);
        return rect;
    }

    platform::testing::TestDesktop m_desktop;
    Hearing m_heard;
    HWND m_owner;
};

TEST_F(DialogKitTest, AChildPaneKeepsItsPlaceInTheOwnersClientArea)
{
    const HWND pane = Build(TemplateBuilder(WS_CHILD | WS_VISIBLE, 0, 50, 120, 30, ""));
    ASSERT_TRUE(pane);
    // A child's template position counts from the owner's client area, so the expected corner goes
    // through ClientToScreen and lands below the caption.
    POINT corner { 0, 50 };
    ClientToScreen(m_owner, &corner);
    const RECT rect = Placed(pane);
    EXPECT_EQ(rect.left, corner.x);
    EXPECT_EQ(rect.top, corner.y);
    EXPECT_EQ(rect.right - rect.left, 120) << "no frame";
    EXPECT_EQ(GetParent(pane), m_owner);
}

TEST_F(DialogKitTest, APopupGoesFromItsOwnersCornerWithItsFrameAddedAndItsCaption)
{
    const HWND dialog = Build(TemplateBuilder(WS_POPUP | WS_CAPTION, 19, 29, 200, 100, "Channel"));
    ASSERT_TRUE(dialog);
    const RECT rect = Placed(dialog);
    // A popup counts from the owner's outer window corner, not its client area: 100 + 19 = 119
    // across and 50 + 29 = 79 down.
    EXPECT_EQ(rect.left, 100 + 19);
    EXPECT_EQ(rect.top, 50 + 29);
    // The template gives the client size. The width grows by a border on both sides, the height by
    // the caption and a single border.
    EXPECT_EQ(rect.right - rect.left, 200 + 2 * GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(rect.bottom - rect.top, 100 + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER));
    char caption[32] = {};
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Channel");
    char className[16] = {};
    GetClassName(dialog, className, sizeof className);
    // The system's own dialog class.
    EXPECT_STREQ(className, "#32770");
    DestroyWindow(dialog);
}

TEST_F(DialogKitTest, APopupThatWouldLeaveTheScreenIsKeptOnIt)
{
    // Counted from the owner, the popup would start at 800, 610 and end at 1000, 710. It is
    // expected to be pushed back until its right and bottom edges meet the screen's.
    const HWND dialog = Build(TemplateBuilder(WS_POPUP, 700, 560, 200, 100, ""));
    ASSERT_TRUE(dialog);
    const RECT rect = Placed(dialog);
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    DestroyWindow(dialog);
}

TEST_F(DialogKitTest, DefaultSizeAndPlaceStayTheSystemsDefaults)
{
    const DWORD style = WS_POPUP | WS_CAPTION;
    const HWND dialog = Build(TemplateBuilder(style, kDefault, kDefault, kDefault, kDefault, "x"));
    ASSERT_TRUE(dialog);
    // A window made directly with the same style shows what the system's defaults are, so no
    // numbers have to be assumed.
    const HWND plain = CreateWindow("#32770", "x", style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
        m_owner, HMENU(), HINSTANCE(), nullptr);
    const RECT built = Placed(dialog);
    const RECT system = Placed(plain);
    EXPECT_EQ(built.left, system.left) << "no owner offset added to the default";
    EXPECT_EQ(built.top, system.top);
    EXPECT_EQ(built.right - built.left, system.right - system.left) << "no frame added to the default";
    EXPECT_EQ(built.bottom - built.top, system.bottom - system.top);
    DestroyWindow(plain);
    DestroyWindow(dialog);
}

TEST_F(DialogKitTest, AVisibleTemplateShowsOnlyAfterItsInitDialogAndAnInvisibleOneNever)
{
    // The button is needed: a dialog without controls gets no WM_INITDIALOG.
    const auto visible = TemplateBuilder(WS_POPUP | WS_VISIBLE, 10, 10, 100, 60, "")
                             .Item(4, 4, 60, 20, 1, kControl, kButton, "OK");
    const HWND shown = Build(visible);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Heard(WM_INITDIALOG));
    EXPECT_FALSE(m_heard.visibleAtInit);
    EXPECT_TRUE(IsWindowVisible(shown));
    DestroyWindow(shown);

    // The record still holds the first dialog's messages, so this half looks only at the window
    // itself.
    const auto hidden = TemplateBuilder(WS_POPUP, 10, 10, 100, 60, "")
                            .Item(4, 4, 60, 20, 1, kControl, kButton, "OK");
    const HWND notShown = Build(hidden);
    ASSERT_TRUE(notShown);
    EXPECT_FALSE(IsWindowVisible(notShown));
    DestroyWindow(notShown);
}

TEST_F(DialogKitTest, TheProcedureHearsNothingOfTheWindowsCreation)
{
    const HWND dialog = Build(TemplateBuilder(WS_POPUP, 10, 10, 100, 60, "")
                                  .Item(4, 4, 60, 20, 1, kControl, kButton, "OK"));
    ASSERT_TRUE(dialog);
    // Both messages are sent while the window is being created, so the procedure can only miss
    // them if it is attached afterwards.
    EXPECT_FALSE(Heard(WM_NCCREATE));
    EXPECT_FALSE(Heard(WM_CREATE));
    EXPECT_TRUE(Heard(WM_INITDIALOG));
    DestroyWindow(dialog);
}

// The focus offered with WM_INITDIALOG: the first control that is a tab stop, enabled and visible,
// at or after the first control; the first control when none is.
struct FocusCase {
    const char* name;
    // WS_CHILD is left out here, as the test adds it to each style.
    std::vector<DWORD> styles; // of an edit box each, ids 10, 11, ...
    // The id of the expected control, not its index.
    int focus;
};

class DialogKitFocusTest : public DialogKitTest, public ::testing::WithParamInterface<FocusCase> { };

TEST_P(DialogKitFocusTest, InitDialogOffersTheFirstUsableTabStop)
{
    TemplateBuilder builder(WS_POPUP | WS_VISIBLE, 10, 10, 200, 200, "");
    int id = 10;
    for (DWORD style : GetParam().styles) {
        // Boxes 20 high stand 24 apart, at 4, 28 and 52 for ids 10, 11 and 12, so none covers
        // another.
        builder.Item(4, 4 + 24 * (id - 10), 100, 20, static_cast<WORD>(id), WS_CHILD | style, kEdit, "");
        ++id;
    }
    const HWND dialog = Build(builder);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetDlgCtrlID(m_heard.initFocus), GetParam().focus);
    // Holds because initAnswer stays TRUE in these cases.
    EXPECT_EQ(GetFocus(), m_heard.initFocus) << "given the focus when WM_INITDIALOG answered TRUE";
    DestroyWindow(dialog);
}


// Each skipped control lacks just one of the conditions, so a case fails if that one is not
// tested. In the invisible case the first box is a hidden tab stop and the second a visible box
// that is no tab stop, which leaves 12. In the last case nothing qualifies, and 10 is offered
// although it is no tab stop.
INSTANTIATE_TEST_SUITE_P(Cases, DialogKitFocusTest,
    ::testing::Values(FocusCase { "TheFirstWhenItIsATabStop", { kTab, kTab }, 10 },
        FocusCase { "SkipsAControlThatIsNoTabStop", { WS_VISIBLE, kTab }, 11 },
        FocusCase { "SkipsADisabledTabStop", { kTab | WS_DISABLED, kTab }, 11 },
        FocusCase { "SkipsAnInvisibleTabStop", { WS_TABSTOP, WS_VISIBLE, kTab }, 12 },
        FocusCase { "TheFirstWhenNoneIsUsable", { WS_VISIBLE, kTab | WS_DISABLED }, 10 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogKitTest, AnInitDialogAnsweringFalseKeepsTheFocusWhereItWas)
{
    // Gives the focus a known place first, so that a change would show.
    SetFocus(m_owner);
    m_heard.initAnswer = FALSE;
    const HWND dialog = Build(TemplateBuilder(WS_POPUP, 10, 10, 100, 60, "").Item(4, 4, 60, 20, 1, kControl, kButton, "OK"));
    ASSERT_TRUE(dialog);
    // The control is still offered; only the answer decides whether it gets the focus.
    EXPECT_TRUE(m_heard.initFocus);
    EXPECT_EQ(GetFocus(), m_owner);
    DestroyWindow(dialog);
}

TEST_F(DialogKitTest, NoInitDialogWithoutControlsOrWhenOneCannotBeMade)
{
    const HWND empty = Build(TemplateBuilder(WS_POPUP, 10, 10, 100, 60, ""));
    ASSERT_TRUE(empty);
    // The second half relies on this too: the record is not cleared in between, so a message heard
    // here would spoil the check below.
    EXPECT_FALSE(Heard(WM_INITDIALOG));
    DestroyWindow(empty);

    // The good control comes first, to show that it survives the failure of the one after it.
    const HWND broken = Build(TemplateBuilder(WS_POPUP | WS_VISIBLE, 10, 10, 100, 60, "")
                                  .Item(4, 4, 60, 20, 1, kControl, kStatic, "first")
                                  .Item(4, 30, 60, 20, 2, kControl, "NoSuchClass", "second"));
    ASSERT_TRUE(broken) << "the dialog stays, without its missing control";
    EXPECT_FALSE(Heard(WM_INITDIALOG));
    EXPECT_TRUE(GetDlgItem(broken, 1));
    EXPECT_FALSE(GetDlgItem(broken, 2));
    DestroyWindow(broken);
}

TEST_F(DialogKitTest, NoTemplateNoDialogAndAModalRunOfAMissingOneAnswersMinusOne)
{
    EXPECT_FALSE(BuildDialogFromTemplate(HINSTANCE(), {}, m_owner, HearingProc));
    // A modal run disables its owner while it lasts, so a run that fails must not leave the owner
    // that way.
    EXPECT_EQ(RunSequencerDialog(HINSTANCE(), "NOSUCHDIALOG", m_owner, HearingProc), -1);
    EXPECT_TRUE(IsWindowEnabled(m_owner)) << "nothing left disabled";
}

TEST_F(DialogKitTest, ASystemMenuWithoutBoxesKeepsMoveAndCloseOnly)
{
    const HWND dialog = Build(TemplateBuilder(WS_POPUP | WS_CAPTION | WS_SYSMENU, 10, 10, 100, 60, "Menu"));
    ASSERT_TRUE(dialog);
    // FALSE asks for the window's own menu as it stands, instead of resetting it.
    const HMENU menu = GetSystemMenu(dialog, FALSE);
    ASSERT_TRUE(menu);
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        ids.push_back(GetMenuItemID(menu, i));
    // Compares order and number as well. A separator would appear as id 0 and fail the test.
    EXPECT_EQ(ids, (std::vector<UINT> { SC_MOVE, SC_CLOSE }));
    DestroyWindow(dialog);
}

} // namespace
