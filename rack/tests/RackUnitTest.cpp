// Rack units in a frame: opening, the Power button, the shared panel procedure and the frame's
// shared handlers.

#include "RackTestSupport.h"
#include "platform/Help.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"
#include "rack/QorDialog.h"
#include "rack/RackFrameApp.h"
#include "rack/RackUnit.h"
#include "rack/WindowHelpers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rack::testing;

namespace {

// Stands for a concrete rack unit whose template name is chosen per test, so a missing template
// can be tried too. Its panel's messages come back to a unit through the static pointer.
class TestUnit : public RackUnit {
public:
    TestUnit(HINSTANCE instance, LPCSTR templateName) : RackUnit(instance) { m_templateName = templateName; }

    DLGPROC DialogProcAddress() override { return Proc; }
    LPCSTR Name() override { return "Player"; }
    // This number returns in wParam of the posted toggle message, which the Power tests compare
    // with 3.
    WORD Index() override { return 3; }

    static TestUnit* current;

private:
    // A dialog procedure receives no object, so the unit is found through `current`. While that is
    // null the answer is FALSE, which leaves the message to the dialog manager.
    static BOOL Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return current ? current->BaseDlgProc(hwnd, msg, wParam, lParam) : FALSE;
    }
};
TestUnit* TestUnit::current = nullptr;

// Stubs out class registration and frame creation, because the fixture makes the frame itself and
// hands it over with SetFrame.
class TestApp : public RackFrameApp {
public:
    TestApp() : RackFrameApp("Brisanta", "BRISANTA.HLP") { }
    BOOL RegisterClasses() override { return TRUE; }
    BOOL CreateFrame(LPCSTR, int) override { return TRUE; }
    // Counts each question so that a test can tell whether the user would have been asked, and
    // gives the answer the test chose.
    BOOL QueryClose() override
    {
        ++questions;
        return allowClose;
    }
    // The index is ignored: whichever unit a test puts in `unit` answers for every position.
    RackUnit* Unit(int) override { return unit; }

    RackUnit* unit = nullptr;
    BOOL allowClose = TRUE;
    int questions = 0;
};

class RackUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module);
        ASSERT_TRUE(RegisterQorDlgClass(m_module));
        // A plain STATIC window serves as the frame. The app's handlers are therefore called
        // directly by the tests instead of being reached through the frame's window procedure.
        m_frame = CreateWindow("STATIC", "Frame", WS_OVERLAPPED | WS_VISIBLE, 50, 40, 420, 300, HWND(), HMENU(),
            m_module, nullptr);
        // Must be set before a test calls Open, since the panel already receives messages while it
        // is being created.
        TestUnit::current = &m_unit;
        m_app.SetFrame(m_frame);
        m_app.unit = &m_unit;
    }
    // Runs before the fixture's members are destroyed, so a message that reaches a panel later
    // finds no unit instead of a dead one.
    void TearDown() override { TestUnit::current = nullptr; }

    // Removes the toggle messages waiting for the frame and returns them in order. The filter's
    // lower and upper bounds are equal, so other messages stay queued, and PM_NOYIELD keeps other
    // tasks from running meanwhile.
    std::vector<MSG> TakePosted()
    {
        std::vector<MSG> posted;
        MSG msg;
        while (PeekMessage(&msg, m_frame, UM_TOGGLEUNIT, UM_TOGGLEUNIT, PM_REMOVE | PM_NOYIELD))
            posted.push_back(msg);
        return posted;
    }

    // Members are initialised in this order: the desktop has to exist before the module is loaded,
    // and the module before the unit that takes it. Destruction runs the other way, so the desktop
    // goes last.
    platform::testing::TestDesktop m_desktop;
    HINSTANCE m_module = LoadRackTestModule();
    HWND m_frame;
    TestUnit m_unit { m_module, "PLAYER" };
    TestApp m_app;
};

TEST_F(RackUnitTest, OpenPlacesThePanelAtTheLeftAndShowsIt)
{
    ASSERT_TRUE(m_unit.Open(m_frame, 70));
    EXPECT_TRUE(m_unit.IsOpen());
    EXPECT_TRUE(IsWindowVisible(m_unit.Panel()));
    RECT r;
    m_unit.GetRect(&r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 70);
    // The width comes from the panel's template, not from the frame, which was created 420 wide.
    EXPECT_EQ(r.right, 400);
    m_unit.MoveTo(10);
    m_unit.GetRect(&r);
    EXPECT_EQ(r.top, 10);
    EXPECT_TRUE(m_unit.Close());
    EXPECT_FALSE(m_unit.IsOpen());
    EXPECT_FALSE(m_unit.Panel());
}

TEST_F(RackUnitTest, AFailedOpenLeavesTheUnitClosedAndIsReported)
{
    // The module has no template of this name, so no dialog can be created and Open has to report
    // that by its result.
    TestUnit missing(m_module, "NOSUCHPANEL");
    EXPECT_FALSE(missing.Open(m_frame, 0));
    EXPECT_FALSE(missing.IsOpen());
    m_app.unit = &missing;
    m_app.ReportOpenFailure(0);
    const auto& boxes = m_desktop.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The component's name in the text comes from Name() and the caption from the app's
    // constructor argument.
    EXPECT_EQ(boxes[0].text, "Could not open the Player component");
    EXPECT_EQ(boxes[0].caption, "Brisanta");
    EXPECT_EQ(boxes[0].owner, m_frame);
}

TEST_F(RackUnitTest, APanelDestroyedWithItsFrameLeavesTheUnitClosed)
{
    ASSERT_TRUE(m_unit.Open(m_frame, 0));
    // Destroying a parent destroys its children, so the panel goes without a call to Close. The
    // unit has to notice this from the window's end alone.
    DestroyWindow(m_frame);
    EXPECT_FALSE(m_unit.IsOpen());
}

// One notification sent to OnPower: `handled` is the expected answer, `posts` whether a toggle
// message must follow.
struct PowerCase {
    WPARAM id;
    WORD code;
    BOOL handled;
    bool posts;
};

class PowerTest : public RackUnitTest, public ::testing::WithParamInterface<PowerCase> { };

TEST_P(PowerTest, OnlyAPlainReleasePostsTheToggle)
{
    ASSERT_TRUE(m_unit.Open(m_frame, 0));
    const PowerCase& c = GetParam();
    // The notification code travels in the high word of lParam: code 4 gives 0x00040000, with the
    // control handle in the low word left at zero.
    EXPECT_EQ(m_unit.OnPower(m_unit.Panel(), c.id, MAKELPARAM(0, c.code)), c.handled);
    std::vector<MSG> posted = TakePosted();
    ASSERT_EQ(posted.size(), c.posts ? 1u : 0u);
    if (c.posts) {
        EXPECT_EQ(posted[0].wParam, 3);
        EXPECT_EQ(posted[0].lParam, 0);
    }
}

// For the Power button each listed code counts as handled, but only 4 posts the toggle. Control
// 781 with the same code 4 is neither handled nor posted, so the id is checked as well.
INSTANTIATE_TEST_SUITE_P(Codes, PowerTest,
    ::testing::Values(PowerCase { IDC_POWER, 1, 1, false }, PowerCase { IDC_POWER, 3, 1, false },
        PowerCase { IDC_POWER, 4, 1, true }, PowerCase { IDC_POWER, 5, 1, false }, PowerCase { IDC_POWER, 6, 1, false },
        PowerCase { 781, 4, 0, false }));

TEST_F(RackUnitTest, ThePanelProcedureGivesNoFocusAndAnswersCommandsWithZero)
{
    ASSERT_TRUE(m_unit.Open(m_frame, 0));
    // Zero in answer to WM_INITDIALOG tells the dialog manager not to set the focus itself.
    EXPECT_EQ(m_unit.BaseDlgProc(m_unit.Panel(), WM_INITDIALOG, 0, 0), 0);
    EXPECT_NE(GetParent(GetFocus()), m_unit.Panel()) << "no control of the panel took the focus";
    // OnPower answers 1 for this same notification, but the panel procedure still returns 0 for
    // the command; the toggle is posted all the same.
    EXPECT_EQ(m_unit.BaseDlgProc(m_unit.Panel(), WM_COMMAND, IDC_POWER, MAKELPARAM(0, 4)), 0);
    EXPECT_EQ(TakePosted().size(), 1u);
}

TEST_F(RackUnitTest, QueuedMessagesAreDroppedOnceTheFrameIsGone)
{
    MSG msg;
    msg.hwnd = m_frame;
    msg.message = WM_KEYDOWN;
    EXPECT_EQ(m_app.TranslateAccel(&msg), 0) << "no accelerator table: not translated";
    DestroyWindow(m_frame);
    // The message still names the destroyed frame. Answering 1 marks it as already translated, by
    // which a message loop knows not to dispatch it.
    EXPECT_EQ(m_app.TranslateAccel(&msg), 1);
}

TEST_F(RackUnitTest, ARefusedCloseKeepsTheFrameAndItsUnits)
{
    ASSERT_TRUE(m_unit.Open(m_frame, 0));
    m_app.allowClose = FALSE;
    EXPECT_EQ(m_app.OnClose(), FALSE);
    EXPECT_TRUE(IsWindow(m_frame));
    EXPECT_TRUE(m_unit.IsOpen());
    m_app.allowClose = TRUE;
    EXPECT_EQ(m_app.OnClose(), TRUE);
    EXPECT_FALSE(IsWindow(m_frame));
}

TEST_F(RackUnitTest, EndingTheSessionAsksOnlyWhenItEnds)
{
    // FALSE means that the session goes on after all, so there is nothing to ask the user about.
    m_app.OnEndSession(FALSE);
    EXPECT_EQ(m_app.questions, 0);
    m_app.OnEndSession(TRUE);
    EXPECT_EQ(m_app.questions, 1);
    EXPECT_TRUE(IsWindow(m_frame)) << "the session's end destroys nothing";
}

TEST_F(RackUnitTest, DestroyingTheFrameQuitsHelpAndPostsQuit)
{
    // The handler is called directly, so the frame window itself survives; only the help call and
    // the quit message are examined.
    m_app.OnDestroy();
    ASSERT_FALSE(platform::WinHelpCalls().empty());
    EXPECT_EQ(platform::WinHelpCalls().back().command, HELP_QUIT);
    EXPECT_EQ(platform::WinHelpCalls().back().file, "");
    MSG msg;
    // The filter admits only WM_QUIT, so other messages still in the queue cannot satisfy the
    // check.
    EXPECT_TRUE(PeekMessage(&msg, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE | PM_NOYIELD));
    m_app.ShowHelpContents();
    EXPECT_EQ(platform::WinHelpCalls().back().command, HELP_CONTENTS);
    EXPECT_EQ(platform::WinHelpCalls().back().file, "BRISANTA.HLP");
}

// Counts WM_COMPACTING per window.
std::vector<HWND> g_compacted;
// A window procedure cannot be a capturing lambda or a member function, so the windows reached are
// logged in a global. Tests clear it before each count.
LRESULT CountCompacting(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMPACTING)
        g_compacted.push_back(hwnd);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(RackUnitTest, CompactingReachesTheFramesChildrenButNotTheirs)
{
    WNDCLASS wc;
    wc.lpfnWndProc = CountCompacting;
    wc.hInstance = m_module;
    wc.lpszClassName = "Compacting";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND child = CreateWindow("Compacting", "", WS_CHILD, 0, 0, 10, 10, m_frame, HMENU(1), m_module, nullptr);
    HWND other = CreateWindow("Compacting", "", WS_CHILD, 0, 0, 10, 10, m_frame, HMENU(2), m_module, nullptr);
    // A grandchild of the frame. It uses the same logging procedure, so it would show up in the
    // log if the message went deeper than one level.
    CreateWindow("Compacting", "", WS_CHILD, 0, 0, 5, 5, child, HMENU(3), m_module, nullptr);
    g_compacted.clear();
    EXPECT_EQ(m_app.OnCompacting(0x1000), 0);
    // The comparison covers order too: the children are reached in the order in which they were
    // created.
    EXPECT_EQ(g_compacted, (std::vector<HWND> { child, other }));
    g_compacted.clear();
    // Both children pass the message to DefWindowProc, so neither ends the walk, and the null
    // handle comes back after both were asked.
    EXPECT_EQ(SendToChildrenUntil(m_frame, WM_COMPACTING, 0, 0), HWND());
    EXPECT_EQ(g_compacted.size(), 2u);
}

TEST_F(RackUnitTest, TheBrushAndPensKeepTheColoursOfConstruction)
{
    // The colour is read before the unit is constructed, and the system colour changes only
    // afterwards. A brush made at painting time would give purple at the tested pixel.
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    TestUnit unit(m_module, "PLAYER");
    ASSERT_TRUE(unit.Open(m_frame, 0));
    int index = COLOR_BTNFACE;
    COLORREF purple = RGB(128, 0, 128);
    SetSysColors(1, &index, &purple);
    HDC dc = GetDC(unit.Panel());
    unit.FillBackground(unit.Panel(), dc);
    EXPECT_EQ(GetPixel(dc, 5, 5), face);
    ReleaseDC(unit.Panel(), dc);
}

} // namespace
