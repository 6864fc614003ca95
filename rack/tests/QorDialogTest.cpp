// Template dialogs of class "QorDlg": size and placement, the system menu, controls, WM_INITDIALOG.

#include "rack/DialogPlacement.h"
#include "RackTestSupport.h"
#include "TemplateBuilder.h"
#include "modules/RackTestIds.h"
#include "platform/Input.h"
#include "platform/Menus.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"
#include "rack/QorDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace rack::testing;

namespace {

// The dialog procedure of the tests: records messages, answers WM_INITDIALOG with `initAnswer`.
struct Recorder {
    // In order of arrival, including those that come while the dialog is still being created;
    // Received searches this list.
    std::vector<UINT> messages;
    BOOL initAnswer = TRUE;
    // Runs after the message is recorded and before it is answered, so a test can act inside
    // WM_INITDIALOG, for instance to set the focus.
    std::function<void(HWND, UINT, WPARAM)> onMessage;
};
// A dialog procedure is a plain function without an object, so it finds the running test's
// recorder through this pointer. It is null between tests, and the procedure then answers FALSE.
Recorder* g_recorder = nullptr;

BOOL RecordingProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    if (!g_recorder)
        return FALSE;
    g_recorder->messages.push_back(msg);
    if (g_recorder->onMessage)
        g_recorder->onMessage(dialog, msg, wParam);
    return msg == WM_INITDIALOG ? g_recorder->initAnswer : FALSE;
}

class QorDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module);
        ASSERT_TRUE(RegisterQorDlgClass(m_module));
        // Must be set before a dialog is made, because WM_INITDIALOG arrives during creation and
        // would otherwise go unrecorded.
        g_recorder = &m_recorder;
        // The corner (100, 50) is part of the expected numbers below: dialog positions are offsets
        // from this owner.
        m_owner = CreateWindow("STATIC", "Owner", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200, HWND(), HMENU(),
            m_module, nullptr);
    }
    void TearDown() override { g_recorder = nullptr; }

    // Returns a null handle when the dialog cannot be made, which the failure tests rely on.
    HWND Create(const TemplateBuilder& builder)
    {
        return CreateQorDialogIndirect(m_module, builder.Bytes(), m_owner, RecordingProc);
    }

    bool Received(UINT msg) const
    {
        return std::find(m_recorder.messages.begin(), m_recorder.messages.end(), msg) != m_recorder.messages.end();
    }

    platform::testing::TestDesktop m_desktop;
    HINSTANCE m_module = LoadRackTestModule();
    // Destroyed before m_desktop, as members go in reverse order; TearDown has cleared g_recorder
    // by then, so late messages do not touch it.
    Recorder m_recorder;
    HWND m_owner;
};

struct SizeCase {
    DWORD style;
    int cxBorder, cyBorder, cyCaption, cxDlgFrame, cyDlgFrame, cxFrame, cyFrame; // how many of each
};

// Needs no window: the function under test takes just a style and a size, and the desktop is there
// for the system metrics.
class AdjustSizeTest : public ::testing::TestWithParam<SizeCase> {
protected:
    platform::testing::TestDesktop m_desktop;
};

TEST_P(AdjustSizeTest, AddsTheFrameOfTheStyle)
{
    const SizeCase& c = GetParam();
    int width = 100;
    int height = 50;
    // Changes both values in place, from the client size to the size with frame.
    AdjustDialogSize(c.style, width, height);
    EXPECT_EQ(width,
        100 + c.cxBorder * GetSystemMetrics(SM_CXBORDER) + c.cxDlgFrame * GetSystemMetrics(SM_CXDLGFRAME)
            + c.cxFrame * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(height,
        50 + c.cyBorder * GetSystemMetrics(SM_CYBORDER) + c.cyCaption * GetSystemMetrics(SM_CYCAPTION)
            + c.cyDlgFrame * GetSystemMetrics(SM_CYDLGFRAME) + c.cyFrame * GetSystemMetrics(SM_CYFRAME));
}

// WS_CAPTION gives two borders across but one border plus the caption height down. WS_BORDER wins
// over DS_MODALFRAME when both are set, and a thick frame is added on top of a caption's share:
// 100 wide becomes 100 + 2 * SM_CXBORDER + 2 * SM_CXFRAME.
INSTANTIATE_TEST_SUITE_P(Styles, AdjustSizeTest,
    ::testing::Values(SizeCase { 0, 0, 0, 0, 0, 0, 0, 0 }, SizeCase { WS_CAPTION, 2, 1, 1, 0, 0, 0, 0 },
        SizeCase { WS_BORDER, 2, 2, 0, 0, 0, 0, 0 }, SizeCase { WS_DLGFRAME, 0, 0, 0, 2, 2, 0, 0 },
        SizeCase { DS_MODALFRAME, 0, 0, 0, 2, 2, 0, 0 }, SizeCase { DS_SYSMODAL, 0, 0, 0, 2, 2, 0, 0 },
        SizeCase { WS_BORDER | DS_MODALFRAME, 2, 2, 0, 0, 0, 0, 0 }, SizeCase { WS_THICKFRAME, 0, 0, 0, 0, 0, 2, 2 },
        SizeCase { WS_CAPTION | WS_THICKFRAME, 2, 1, 1, 0, 0, 2, 2 }));

struct PlaceCase {
    int owner, offset, extent, screen, expected;
};

class PlacementTest : public ::testing::TestWithParam<PlaceCase> { };

TEST_P(PlacementTest, OwnerOffsetKeptOnTheScreen)
{
    const PlaceCase& c = GetParam();
    // Owner plus offset, pulled back if the far edge passes the screen, then raised to 0. For 700,
    // 50, 200, 800 the far edge would be 950, so the answer is 800 - 200 = 600. For extent 900 the
    // same step gives -100, hence 0.
    EXPECT_EQ(PlaceDialogOnAxis(c.owner, c.offset, c.extent, c.screen), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Axes, PlacementTest,
    ::testing::Values(PlaceCase { 100, 20, 200, 800, 120 }, // inside
        PlaceCase { 100, kTemplateDefault, 200, 800, kTemplateDefault }, // default offset stays default
        PlaceCase { 700, 50, 200, 800, 600 }, // right edge meets the screen's
        PlaceCase { 0, 10, 900, 800, 0 }, // wider than the screen: never before 0
        PlaceCase { 700, 50, kTemplateDefault, 800, 750 }, // default extent: no clamping
        PlaceCase { 10, -30, 100, 800, 0 })); // off the left: 0

TEST_F(QorDialogTest, TheDialogClassIsTheProgramsOwnSoAnotherProgramRegistersItsCopyToo)
{
    WNDCLASS info {};
    ASSERT_TRUE(GetClassInfo(m_module, kQorDialogClassName, &info));
    EXPECT_EQ(info.style & CS_GLOBALCLASS, 0u) << "copied from the system's dialog class, which is global";
    HINSTANCE other = m_desktop.AddMemoryModule("OTHERPRG.EXE", {});
    ASSERT_TRUE(other);
    // Registering the same name again succeeds because the class belongs to a module; a global
    // class would be shared and clash.
    EXPECT_TRUE(RegisterQorDlgClass(other));
    EXPECT_TRUE(UnregisterClass(kQorDialogClassName, other));
    EXPECT_TRUE(GetClassInfo(m_module, kQorDialogClassName, &info)) << "the first program's copy stays";
}

TEST_F(QorDialogTest, ADialogLandsAtItsOwnerOffsetAndTakesItsFramedSize)
{
    HWND dialog = Create(TemplateBuilder(WS_POPUP | WS_CAPTION, 20, 30, 150, 80, "Placed"));
    ASSERT_TRUE(dialog);
    RECT r;
    GetWindowRect(dialog, &r);
    int width = 150;
    int height = 80;
    // The expected size comes from the function that AdjustSizeTest checks on its own, so this
    // test covers whether creation applies it.
    AdjustDialogSize(WS_POPUP | WS_CAPTION, width, height);
    // 100 + 20 across and 50 + 30 down, from the owner's corner and the template's offset.
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right - r.left, width);
    EXPECT_EQ(r.bottom - r.top, height);
    char caption[32];
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Placed");
    EXPECT_EQ(GetWindowLong(dialog, DWL_DLGPROC), reinterpret_cast<LONG_PTR>(&RecordingProc));
    DestroyWindow(dialog);
}

TEST_F(QorDialogTest, ADialogThatWouldLeaveTheScreenIsMovedBack)
{
    // Unmoved, it would start at (700, 550) and reach to (850, 630). WS_POPUP alone adds no frame,
    // so the far edges can be compared with the screen size directly.
    HWND dialog = Create(TemplateBuilder(WS_POPUP, 600, 500, 150, 80, ""));
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    DestroyWindow(dialog);
}

struct MenuCase {
    DWORD style;
    std::vector<UINT> items;
};

// Takes Create and the owner from QorDialogTest and adds the parameter through WithParamInterface;
// TestWithParam would bring in ::testing::Test as a base a second time.
class SystemMenuTest : public QorDialogTest, public ::testing::WithParamInterface<MenuCase> { };

TEST_P(SystemMenuTest, KeepsOnlyTheEntriesTheStyleUses)
{
    HWND dialog = Create(TemplateBuilder(WS_POPUP | WS_CAPTION | WS_SYSMENU | GetParam().style, 0, 0, 100, 50, "M"));
    ASSERT_TRUE(dialog);
    // FALSE fetches the window's own menu as it stands; TRUE would reset it to the default and
    // undo the removal being tested.
    HMENU menu = GetSystemMenu(dialog, FALSE);
    std::vector<UINT> items;
    // The order counts as well as the entries, and a separator left behind would show up as an
    // extra item.
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        items.push_back(GetMenuItemID(menu, i));
    EXPECT_EQ(items, GetParam().items);
    DestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(Styles, SystemMenuTest,
    ::testing::Values(MenuCase { 0, { SC_MOVE, SC_CLOSE } },
        MenuCase { WS_THICKFRAME, { SC_MOVE, SC_SIZE, SC_CLOSE } },
        MenuCase { WS_MINIMIZEBOX, { SC_RESTORE, SC_MOVE, SC_MINIMIZE, SC_CLOSE } },
        MenuCase { WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME,
            { SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE } }));

TEST_F(QorDialogTest, ControlsAreMadeInPixelsWithTheirOwnFontAndInitDialogFocusesTheFirstTabStop)
{
    HWND dialog = Create(TemplateBuilder(WS_POPUP | DS_SETFONT, 0, 0, 200, 100, "")
                             .Font(8, "MS Sans Serif")
                             .Item(5, 6, 50, 14, 10, WS_CHILD | WS_VISIBLE, 0x82, "Label")
                             .Item(60, 6, 80, 20, 11, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0x81, "")
                             .Item(60, 40, 60, 24, IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0x80, "OK"));
    ASSERT_TRUE(dialog);
    HWND label = GetDlgItem(dialog, 10);
    RECT r;
    GetWindowRect(label, &r);
    POINT corner { r.left, r.top };
    ScreenToClient(dialog, &corner);
    EXPECT_EQ(corner.x, 5);
    EXPECT_EQ(corner.y, 6);
    EXPECT_EQ(r.right - r.left, 50);
    EXPECT_FALSE(SendMessage(label, WM_GETFONT, 0, 0)) << "the template's font is never applied";
    // The procedure answered TRUE, so the dialog sets the focus itself. The label comes first but
    // has no WS_TABSTOP, which makes the edit field the first candidate.
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 11));
    DestroyWindow(dialog);
}

TEST_F(QorDialogTest, InitDialogAnsweringZeroLeavesTheFocusWhereTheProcedurePutIt)
{
    m_recorder.initAnswer = FALSE;
    // Picks the second tab stop on purpose: if the dialog set the focus after all, it would land
    // on item 11 and the difference would show.
    m_recorder.onMessage = [](HWND dialog, UINT msg, WPARAM) {
        if (msg == WM_INITDIALOG)
            SetFocus(GetDlgItem(dialog, IDOK));
    };
    HWND dialog = Create(TemplateBuilder(WS_POPUP, 0, 0, 200, 100, "")
                             .Item(60, 6, 80, 20, 11, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0x81, "")
                             .Item(60, 40, 60, 24, IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0x80, "OK"));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    DestroyWindow(dialog);
}

TEST_F(QorDialogTest, ATemplateWithoutItemsGetsNoInitDialog)
{
    HWND dialog = Create(TemplateBuilder(WS_POPUP, 0, 0, 50, 50, "Empty"));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(Received(WM_INITDIALOG));
    DestroyWindow(dialog);
}

TEST_F(QorDialogTest, AControlThatCannotBeMadeFailsTheDialog)
{
    // The first control is fine and the second has an unknown class; one failure is enough for the
    // whole dialog to be given up.
    EXPECT_FALSE(Create(TemplateBuilder(WS_POPUP, 0, 0, 50, 50, "")
                            .Item(0, 0, 10, 10, 1, WS_CHILD, 0x80, "OK")
                            .Item(0, 0, 10, 10, 2, WS_CHILD, "NoSuchClass", "")));
    // WM_INITDIALOG is held back until the controls have been made, so the procedure does not see
    // a half-built dialog.
    EXPECT_FALSE(Received(WM_INITDIALOG));
}

TEST_F(QorDialogTest, MissingOrMalformedTemplatesMakeNoDialog)
{
    EXPECT_FALSE(CreateQorDialog(m_module, "NOSUCHDIALOG", m_owner, RecordingProc));
    std::vector<uint8_t> cut = TemplateBuilder(WS_POPUP, 0, 0, 50, 50, "Cut").Bytes();
    cut.resize(10);
    EXPECT_FALSE(CreateQorDialogIndirect(m_module, cut, m_owner, RecordingProc));
}

TEST_F(QorDialogTest, AFileDialogIsLaidOutFromItsTemplateInScreenPixels)
{
    // The 10 by 10 sizes differ from those in the PLAYER template, so a changed size can only come
    // from the new layout.
    HWND dialog = Create(TemplateBuilder(WS_POPUP, 0, 0, 100, 100, "")
                             .Item(0, 0, 10, 10, IDC_PANEL_EDIT, WS_CHILD | WS_VISIBLE, 0x81, "")
                             .Item(0, 0, 10, 10, 999, WS_CHILD | WS_VISIBLE, 0x80, ""));
    OPENFILENAME ofn;
    ofn.hInstance = m_module;
    ofn.lpTemplateName = "PLAYER";
    // Controls are matched by their id: IDC_PANEL_EDIT is in the template and moves, 999 is not
    // and keeps its place and size.
    RelayoutDialog(dialog, &ofn);
    RECT r;
    GetWindowRect(dialog, &r);
    // Creation put the dialog at the owner's 100, so 0 shows that the template's position is now
    // taken as a screen position.
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right - r.left, 400) << "the panel template has no frame";
    EXPECT_EQ(r.bottom - r.top, 60);
    GetWindowRect(GetDlgItem(dialog, IDC_PANEL_EDIT), &r);
    // With the dialog at 0 and no frame, the control's screen x equals its x in the template.
    EXPECT_EQ(r.left, 72);
    EXPECT_EQ(r.right - r.left, 120);
    GetWindowRect(GetDlgItem(dialog, 999), &r);
    EXPECT_EQ(r.right - r.left, 10) << "an item the template lacks stays";
    DestroyWindow(dialog);
}

} // namespace
