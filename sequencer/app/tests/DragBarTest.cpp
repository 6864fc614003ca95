// The drag bar, driven through the desktop's input queue: the bar follows the mouse on its one
// axis inside its rectangle and writes where the button came up.

#include "AppTest.h"
#include "DialogTestSupport.h"

#include "sequencer/app/DragBar.h"

#include "platform/Display.h"
#include "platform/Gdi.h"
#include "platform/Hooks.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "rack/ProgramInstance.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

// What the test saw of the bar while its button came up.
struct Seen {
    bool seen = false;
    RECT bar {}; // in the window's client coordinates
    // In screen coordinates, unlike bar.
    RECT clip {};
    bool captured = false;
    bool classDc = false;
    // Two neighbouring pixels of the bar's top row, which differ when the bar is painted in a
    // checkerboard.
    COLORREF corner = 0;
    COLORREF nextToCorner = 0;
};

// The DragBar constructor returns only when the drag is over, so a test cannot act or look in the
// middle by ordinary calls. The mouse input is therefore queued beforehand, and a message hook
// steps in while the bar's own loop fetches messages: at the first move it queues the rest of the
// drag, at the button's release it records the bar's state.
class DragBarTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (HasFatalFailure())
            return;
        // A plain window that paints its face, so what a bar uncovers is painted again.
        WNDCLASS wc {};
        wc.lpfnWndProc = DefWindowProc;
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        // A system colour plus one serves as a class brush.
        wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_BTNFACE + 1));
        wc.lpszClassName = "DragBarTestWindow";
        ASSERT_TRUE(RegisterClass(&wc));
        m_window = CreateWindow("DragBarTestWindow", "Drag", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 80, 400,
            300, HWND(), HMENU(), HINSTANCE(), nullptr);
        ASSERT_TRUE(m_window);
        // Paints the window now, so that later paints come only from what the bar uncovers.
        UpdateWindow(m_window);
        g_test = this;
        // The hook sees each message as this task fetches it, before the window gets it. g_test
        // has to be set by then.
        m_hook = SetWindowsHookEx(WH_GETMESSAGE, &DragBarTest::Hook, HINSTANCE(), GetCurrentTask());
    }
    void TearDown() override
    {
        // The hook goes first, while g_test still leads to this fixture.
        UnhookWindowsHookEx(m_hook);
        g_test = nullptr;
        // A class cannot be unregistered while a window of it exists.
        DestroyWindow(m_window);
        UnregisterClass("DragBarTestWindow", HINSTANCE());
        AppTest::TearDown();
    }

    // The desktop's input is given in screen coordinates, the tests' points in client ones.
    POINT OnScreen(int x, int y) const
    {
        POINT point { x, y };
        ClientToScreen(m_window, &point);
        return point;
    }
    // A move to the client point `from`; once the bar takes it, `onFirstMove` runs.
    void StartAt(POINT from, std::function<void()> onFirstMove)
    {
        m_onFirstMove = std::move(onFirstMove);
        m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, true, OnScreen(from.x, from.y));
        // One pixel away from the press, so that a real move arrives and sets off the hook.
        m_desktop.MouseMove(m_desktop.ElapsedMs(), OnScreen(from.x + 1, from.y + 1));
    }
    void MoveAndLetGo(POINT to)
    {
        m_desktop.MouseMove(m_desktop.ElapsedMs(), OnScreen(to.x, to.y));
        m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, false, OnScreen(to.x, to.y));
    }

    static LRESULT Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        DragBarTest* self = g_test;
        // Emptied before it is called: the callback may queue more moves, and these must not run
        // it again.
        if (self && msg && msg->message == WM_MOUSEMOVE && self->m_onFirstMove)
            std::exchange(self->m_onFirstMove, nullptr)();
        // The release is fetched but not yet delivered, so the bar still exists and holds the
        // mouse.
        if (self && msg && msg->message == WM_LBUTTONUP && !self->m_seen.seen)
            self->Look(msg->hwnd);
        return CallNextHookEx(self ? self->m_hook : HHOOK(), code, wParam, lParam);
    }
    void Look(HWND bar)
    {
        m_seen.seen = true;
        RECT rect;
        GetWindowRect(bar, &rect);
        POINT corners[2] = { { rect.left, rect.top }, { rect.right, rect.bottom } };
        // Maps the two corners from the screen, given as a null window, into the window's client
        // area.
        MapWindowPoints(HWND(), m_window, corners, 2);
        m_seen.bar = { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
        GetClipCursor(&m_seen.clip);
        m_seen.captured = GetCapture() == bar;
        m_seen.classDc = (GetClassWord(bar, GCW_STYLE) & CS_CLASSDC) != 0;
        const HDC dc = GetDC(bar);
        m_seen.corner = GetPixel(dc, 0, 0);
        m_seen.nextToCorner = GetPixel(dc, 1, 0);
        ReleaseDC(bar, dc);
        // What the window shows once it has painted what the bar uncovered on its way.
        UpdateWindow(m_window);
        // An empty name means that no picture is wanted.
        if (!m_screenshot.empty()) {
            EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath(m_screenshot).c_str()));
        }
    }

    static inline DragBarTest* g_test = nullptr;
    HWND m_window;
    HHOOK m_hook;
    std::function<void()> m_onFirstMove;
    Seen m_seen;
    std::string m_screenshot = "kesmo-dragbar.png";
};

TEST_F(DragBarTest, AVerticalBarFollowsTheMouseAcrossAndStopsAtItsRectangle)
{
    const RECT confinement { 20, 10, 300, 200 };
    // The bar reads its start from this variable and writes the end back into it.
    int x = 50;
    // The mouse runs past the rectangle's right edge: the cursor stays inside.
    StartAt({ 50, 100 }, [&] { MoveAndLetGo({ 350, 120 }); });
    DragBar bar(m_window, x, confinement, true, 0);
    // The mouse was sent to 350, but the confinement's right edge of 300 is exclusive, so the last
    // point the cursor can reach is 299.
    EXPECT_EQ(x, 299);
    ASSERT_TRUE(m_seen.seen);
    EXPECT_EQ(m_seen.bar.left, 299);
    // A thickness of 0 asks for this default.
    EXPECT_EQ(m_seen.bar.right - m_seen.bar.left, GetSystemMetrics(SM_CXFRAME)) << "the sizing frame's width";
    EXPECT_EQ(m_seen.bar.top, 10) << "only across";
    EXPECT_EQ(m_seen.bar.bottom, 200);
    const POINT topLeft = OnScreen(20, 10);
    const POINT bottomRight = OnScreen(300, 200);
    EXPECT_EQ(m_seen.clip.left, topLeft.x);
    EXPECT_EQ(m_seen.clip.top, topLeft.y);
    EXPECT_EQ(m_seen.clip.right, bottomRight.x);
    EXPECT_EQ(m_seen.clip.bottom, bottomRight.y);
    EXPECT_TRUE(m_seen.captured);
    EXPECT_TRUE(m_seen.classDc);
    // A checkerboard of the window text and window colours.
    EXPECT_NE(m_seen.corner, m_seen.nextToCorner);
    for (COLORREF pixel : { m_seen.corner, m_seen.nextToCorner })
        EXPECT_TRUE(pixel == GetSysColor(COLOR_WINDOWTEXT) || pixel == GetSysColor(COLOR_WINDOW)) << std::hex << pixel;

    // Afterwards: the cursor is free, the mouse released, the bar and its class gone.
    RECT clip;
    GetClipCursor(&clip);
    // A free cursor is confined only by the screen, so the clip is as wide as the screen.
    EXPECT_EQ(clip.right - clip.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_FALSE(GetCapture());
    // The object is still in scope here; its window went when the drag ended.
    EXPECT_FALSE(IsWindow(bar.Window()));
    WNDCLASS wc;
    EXPECT_FALSE(GetClassInfo(ProgramInstance(), "QelNoteDragCls", &wc));
}

TEST_F(DragBarTest, AHorizontalBarOfAGivenThicknessMovesOnlyDown)
{
    m_screenshot = "kesmo-dragbar-horizontal.png";
    const RECT confinement { 10, 30, 380, 250 };
    int y = 40;
    StartAt({ 100, 40 }, [&] { MoveAndLetGo({ 200, 170 }); });
    DragBar bar(m_window, y, confinement, false, 6);
    // The mouse ends inside the rectangle, from 30 to 250, so its position is taken over
    // unchanged. The 100 pixels it moves across have no effect.
    EXPECT_EQ(y, 170);
    ASSERT_TRUE(m_seen.seen);
    EXPECT_EQ(m_seen.bar.top, 170);
    EXPECT_EQ(m_seen.bar.bottom - m_seen.bar.top, 6);
    EXPECT_EQ(m_seen.bar.left, 10) << "only down";
    EXPECT_EQ(m_seen.bar.right, 380);
}

TEST_F(DragBarTest, TwoDragsInTurnBothPaintTheirBar)
{
    m_screenshot.clear();
    const RECT confinement { 0, 0, 380, 250 };
    // From 90, once to the right and once to the left.
    for (int end : { 120, 60 }) {
        // Look runs only while seen is false, so without this the second bar would go unexamined.
        m_seen = {};
        int x = 90;
        StartAt({ 90, 50 }, [&] { MoveAndLetGo({ end, 50 }); });
        DragBar bar(m_window, x, confinement, true, 4);
        EXPECT_EQ(x, end);
        EXPECT_NE(m_seen.corner, m_seen.nextToCorner) << "painted with the shared brush";
    }
}

TEST_F(DragBarTest, ABarThatLosesTheMouseEndsWithoutMoving)
{
    int x = 70;
    // Takes the capture away from the bar. No button release is queued, so only this loss can end
    // the drag.
    StartAt({ 70, 50 }, [&] { SetCapture(m_window); });
    DragBar bar(m_window, x, RECT { 0, 0, 380, 250 }, true, 0);
    // Neither the start nor the one pixel of movement is written back.
    EXPECT_EQ(x, 70);
    EXPECT_FALSE(IsWindow(bar.Window()));
    RECT clip;
    GetClipCursor(&clip);
    EXPECT_EQ(clip.right - clip.left, GetSystemMetrics(SM_CXSCREEN)) << "the cursor is free again";
    // The test itself gave the capture to the window, so it has to return it.
    ReleaseCapture();
}

// When the bar cannot be made the drag does not start and the coordinate stays.
TEST_F(DragBarTest, NoBarNoDrag)
{
    struct Case {
        const char* name;
        HINSTANCE instance;
        HWND window;
    };
    // A handle that was valid once but no longer names a window.
    const HWND gone = CreateWindow("STATIC", "", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    DestroyWindow(gone);
    // The second case sets the real program instance again, so that the parent alone is wrong.
    for (const Case& c : { Case { "no class name", HINSTANCE(), m_window }, Case { "no parent", m_program, gone } }) {
        SetProgramInstance(c.instance);
        int x = 33;
        DragBar bar(c.window, x, RECT { 0, 0, 100, 100 }, true, 0);
        EXPECT_EQ(x, 33) << c.name;
        EXPECT_FALSE(bar.Window()) << c.name;
        // A bar that was never made must not leave the mouse captured either.
        EXPECT_FALSE(GetCapture()) << c.name;
    }
    SetProgramInstance(m_program);
}

} // namespace
