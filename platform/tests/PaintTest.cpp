// Update regions, when and in which order WM_PAINT comes, erasing, clipping, scrolling and the
// frame drawn round windows.

#include "WindowTestLog.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Checks painting in two ways: by the order in which windows receive messages, and by the pixels
// that end up on the screen. The fixture creates windows through a log that records the messages a
// test asks to watch, and pumping the queue lets pending paints happen. A typical test shows its
// windows, lets them settle, invalidates or moves something, and only then looks at the log, the
// update region or the screen. Pixels are read through a DC for the whole screen, so they show the
// result of all windows together.
COLORREF ScreenPixel(int x, int y)
{
    HDC dc = GetDC(HWND());
    COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(HWND(), dc);
    return color;
}

// The rectangle is far larger than any window here, so only the clipping of the DC limits what is
// filled. Drawing this way happens outside WM_PAINT and leaves the update region as it was.
void FillClient(HWND hwnd, COLORREF color)
{
    HDC dc = GetDC(hwnd);
    HBRUSH brush = CreateSolidBrush(color);
    RECT all { -1000, -1000, 1000, 1000 };
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
}

// Passing FALSE asks for no erase, and the query does not validate, so it can be repeated. The
// result is the bounding box in client coordinates, empty if nothing is pending.
RECT UpdateRectOf(HWND hwnd)
{
    RECT r {};
    GetUpdateRect(hwnd, &r, FALSE);
    return r;
}

// The low byte of a COLORREF is red.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlack = 0;

// The desktop is declared before the log, so it exists before the log is built and outlives it.
class PaintTest : public ::testing::Test {
protected:
    // Pumping lets the first paint finish, so a test starts with an empty update region. Tests
    // that need that first paint create their window through the log directly.
    HWND Shown(const char* name, DWORD style, RECT rect, HWND parent = HWND(), DWORD exStyle = 0)
    {
        HWND hwnd = m_log.Create(name, style | WS_VISIBLE, rect, parent, exStyle);
        WindowTestLog::Pump();
        return hwnd;
    }

    TestDesktop m_desktop;
    WindowTestLog m_log;
};

// The timer is already due before the window is invalidated, and the message is posted last. The
// order seen therefore comes from the priority of each kind, not from when it was raised.
TEST_F(PaintTest, PaintComesAfterPostedMessagesAndBeforeTimers)
{
    HWND w = Shown("w", WS_POPUP, RECT { 0, 0, 50, 50 });
    SetTimer(w, 1, 10, nullptr);
    m_desktop.Advance(10);
    InvalidateRect(w, nullptr, FALSE);
    PostMessage(w, WM_USER, 0, 0);
    m_log.Watch({ WM_USER, WM_PAINT, WM_TIMER });
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), ElementsAre("w WM_USER", "w WM_PAINT", "w WM_TIMER"));
    KillTimer(w, 1);
}

TEST_F(PaintTest, InvalidatedAreasCollectUntilValidated)
{
    HWND w = Shown("w", WS_POPUP, RECT { 0, 0, 100, 100 });
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
    RECT a { 10, 10, 20, 20 };
    RECT b { 50, 40, 60, 70 };
    InvalidateRect(w, &a, TRUE);
    InvalidateRect(w, &b, TRUE);
    // The smallest rectangle round both areas: left and top come from the first, right and bottom
    // from the second.
    EXPECT_EQ(UpdateRectOf(w), (RECT { 10, 10, 60, 70 }));
    // Reaches beyond the 100 by 100 client area, so only the part from 90 to 100 is added.
    RECT outside { 90, 90, 200, 200 };
    InvalidateRect(w, &outside, TRUE);
    EXPECT_EQ(UpdateRectOf(w), (RECT { 10, 10, 100, 100 })) << "only the client area counts";
    ValidateRect(w, nullptr);
    m_log.Watch({ WM_PAINT });
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), IsEmpty());
}

TEST_F(PaintTest, RegionsInvalidateAndValidateTheirShape)
{
    HWND w = Shown("w", WS_POPUP, RECT { 0, 0, 100, 100 });
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(50, 50, 60, 60);
    InvalidateRgn(w, a, FALSE);
    InvalidateRgn(w, b, FALSE);
    // The call fills an existing region, so an empty one is made first.
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(w, update, FALSE), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(update, 55, 55));
    // This point is inside the bounding box of the two squares but in neither of them, which a
    // region kept as a mere rectangle would get wrong.
    EXPECT_FALSE(PtInRegion(update, 30, 30));
    ValidateRgn(w, a);
    EXPECT_EQ(UpdateRectOf(w), (RECT { 50, 50, 60, 60 }));
    for (HRGN r : { a, b, update })
        DeleteObject(r);
}

TEST_F(PaintTest, BeginPaintTakesTheRegionBeforeErasing)
{
    // Not pumped yet, so the first paint is still to come when the handler is set.
    m_log.Create("w", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    int erases = 0;
    std::vector<RECT> painted;
    m_log.SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Only the first erase invalidates again; doing so each time could keep the window
        // painting.
        if (msg == WM_ERASEBKGND && ++erases == 1) {
            EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE)) << "validated before the erase";
            RECT again { 0, 0, 5, 5 };
            InvalidateRect(hwnd, &again, FALSE);
        }
        if (msg != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        // Takes the pending region, then sends the frame and erase messages from within the call.
        // The area invalidated during the erase thus belongs to the next paint, and this one still
        // reports the full rectangle. The second asks for no erase, so neither message comes
        // again.
        BeginPaint(hwnd, &ps);
        painted.push_back(ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    });
    m_log.Watch({ WM_NCPAINT, WM_ERASEBKGND, WM_PAINT });
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), ElementsAre("w WM_PAINT", "w WM_NCPAINT", "w WM_ERASEBKGND", "w WM_PAINT"));
    EXPECT_THAT(painted, ElementsAre(RECT { 0, 0, 100, 100 }, RECT { 0, 0, 5, 5 }));
}

TEST_F(PaintTest, ErasingFillsTheClassBackgroundInTheCurrentSystemColour)
{
    HWND w = Shown("w", WS_POPUP, RECT { 10, 10, 60, 60 });
    EXPECT_EQ(ScreenPixel(20, 20), GetSysColor(COLOR_WINDOW));
    int index = COLOR_WINDOW;
    COLORREF red = kRed;
    // Changing the colour makes the window repaint without being invalidated by the test. The
    // background follows the system colour rather than the value it had when the window was
    // created.
    SetSysColors(1, &index, &red);
    WindowTestLog::Pump();
    EXPECT_EQ(ScreenPixel(20, 20), kRed);
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceChildrenToo)
{
    HWND top = Shown("top", WS_POPUP, RECT { 0, 0, 100, 100 });
    Shown("child", WS_CHILD, RECT { 0, 0, 50, 50 }, top);
    InvalidateRect(top, nullptr, TRUE);
    m_log.Watch({ WM_PAINT });
    // Nothing is pumped here, so both paints must happen inside this call.
    UpdateWindow(top);
    EXPECT_THAT(m_log.Take(), ElementsAre("top WM_PAINT", "child WM_PAINT"));
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
}

// The first child created is on top, so "clear" is the topmost of the three and would paint first
// among them if it were not transparent.
TEST_F(PaintTest, ParentsPaintFirstThenSiblingsFromTheTopAndTransparentOnesLast)
{
    HWND top = m_log.Create("top", WS_POPUP, RECT { 0, 0, 100, 100 });
    m_log.Create("clear", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 30, 30 }, top, WS_EX_TRANSPARENT);
    m_log.Create("upper", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 30, 30 }, top);
    m_log.Create("lower", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 30, 30 }, top);
    // Showing the parent last makes all four windows need painting at the same moment.
    ShowWindow(top, SW_SHOWNA);
    m_log.Watch({ WM_PAINT });
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), ElementsAre("top WM_PAINT", "upper WM_PAINT", "lower WM_PAINT", "clear WM_PAINT"));
}

TEST_F(PaintTest, TransparentSiblingRepaintsOverWhatIsRepaintedBeneathIt)
{
    HWND top = Shown("top", WS_POPUP | WS_CLIPCHILDREN, RECT { 0, 0, 100, 100 });
    HWND thumb = Shown("thumb", WS_CHILD, RECT { 10, 10, 20, 20 }, top, WS_EX_TRANSPARENT);
    HWND slider = Shown("slider", WS_CHILD, RECT { 0, 0, 50, 50 }, top);
    // Confirms that the thumb lies above the slider, which the rest depends on.
    EXPECT_EQ(GetWindow(top, GW_CHILD), thumb);
    RECT all { 0, 0, 50, 50 };
    // Only the slider is invalidated. The thumb lies wholly within that area and is painted again
    // although nobody invalidated it.
    InvalidateRect(slider, &all, TRUE);
    m_log.Watch({ WM_PAINT });
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), ElementsAre("slider WM_PAINT", "thumb WM_PAINT"));
}

TEST_F(PaintTest, ChildrenShareTheParentsInvalidationUnlessItClipsThem)
{
    HWND plain = Shown("plain", WS_POPUP, RECT { 0, 0, 100, 100 });
    Shown("a", WS_CHILD, RECT { 0, 0, 50, 50 }, plain);
    HWND clipping = Shown("clipping", WS_POPUP | WS_CLIPCHILDREN, RECT { 200, 0, 300, 100 });
    Shown("b", WS_CHILD, RECT { 0, 0, 50, 50 }, clipping);
    m_log.Watch({ WM_PAINT });
    InvalidateRect(plain, nullptr, TRUE);
    InvalidateRect(clipping, nullptr, TRUE);
    WindowTestLog::Pump();
    // The window shown last is on top and paints first. Its child "b" is missing because a parent
    // that clips its children does not pass the invalidation on.
    EXPECT_THAT(m_log.Take(), ElementsAre("clipping WM_PAINT", "plain WM_PAINT", "a WM_PAINT"));
}

TEST_F(PaintTest, DrawingStaysOffClippedChildrenAndSiblingsAbove)
{
    HWND top = Shown("top", WS_POPUP | WS_CLIPCHILDREN, RECT { 0, 0, 200, 200 });
    Shown("child", WS_CHILD, RECT { 10, 10, 50, 50 }, top);
    FillClient(top, kBlack);
    EXPECT_EQ(ScreenPixel(5, 5), kBlack);
    EXPECT_EQ(ScreenPixel(20, 20), GetSysColor(COLOR_WINDOW)) << "the child is clipped out";

    // Both fill areas overlap from 120 to 150. The point 130,130 is in the overlap and must keep
    // the upper window's background, while 160,160 belongs to the lower one alone.
    HWND upper = Shown("upper", WS_CHILD | WS_CLIPSIBLINGS, RECT { 100, 100, 150, 150 }, top);
    HWND lower = Shown("lower", WS_CHILD | WS_CLIPSIBLINGS, RECT { 120, 120, 190, 190 }, top);
    EXPECT_EQ(GetWindow(upper, GW_HWNDNEXT), lower);
    FillClient(lower, kRed);
    EXPECT_EQ(ScreenPixel(160, 160), kRed);
    EXPECT_EQ(ScreenPixel(130, 130), GetSysColor(COLOR_WINDOW)) << "the sibling above is clipped out";
}

TEST_F(PaintTest, HiddenWindowsCollectNothingAndShowingRepaintsThemWhole)
{
    HWND w = m_log.Create("w", WS_POPUP, RECT { 0, 0, 50, 50 });
    InvalidateRect(w, nullptr, TRUE);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
    m_log.Watch({ WM_NCPAINT, WM_PAINT });
    ShowWindow(w, SW_SHOWNA);
    // Checked before pumping, while the whole client area is still pending.
    EXPECT_EQ(UpdateRectOf(w), (RECT { 0, 0, 50, 50 }));
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), ElementsAre("w WM_PAINT", "w WM_NCPAINT"));
}

TEST_F(PaintTest, MovingAWindowRepaintsWhatItUncovers)
{
    HWND top = Shown("top", WS_POPUP | WS_CLIPCHILDREN, RECT { 0, 0, 300, 300 });
    HWND child = Shown("child", WS_CHILD, RECT { 10, 10, 60, 60 }, top);
    MoveWindow(child, 100, 100, 50, 50, TRUE);
    // The parent's region is the child's old place in the parent's coordinates, and the child's is
    // its whole new self in its own.
    EXPECT_EQ(UpdateRectOf(top), (RECT { 10, 10, 60, 60 }));
    EXPECT_EQ(UpdateRectOf(child), (RECT { 0, 0, 50, 50 }));
}

// A control that shows a new value paints at once while its parent, which does not clip its
// children, still waits to erase: the parent leaves the control's share alone, but not what shows
// through a transparent child, which then paints again over it.
TEST_F(PaintTest, AChildThatPaintsAheadOfItsParentIsNotErasedByIt)
{
    HWND top = Shown("top", WS_POPUP, RECT { 0, 0, 100, 100 });
    HWND child = Shown("child", WS_CHILD, RECT { 10, 10, 40, 40 }, top);
    HWND glass = Shown("glass", WS_CHILD, RECT { 50, 50, 80, 80 }, top, WS_EX_TRANSPARENT);
    // The transparent child draws its red in its own paint, so if the parent erases beneath it,
    // only a second paint can bring the red back.
    m_log.SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd != glass || msg != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        HBRUSH red = CreateSolidBrush(kRed);
        FillRect(ps.hdc, &ps.rcPaint, red);
        DeleteObject(red);
        EndPaint(hwnd, &ps);
        return 0;
    });
    InvalidateRect(top, nullptr, TRUE);
    // Each child takes its pending paint before the parent does and is then filled, so the red is
    // what the parent's later erase could destroy.
    for (HWND early : { child, glass }) {
        UpdateWindow(early);
        FillClient(early, kRed);
    }
    m_log.Watch({ WM_PAINT });
    WindowTestLog::Pump();
    // The plain child needs no further paint, because its pixels were never erased.
    EXPECT_THAT(m_log.Take(), ElementsAre("top WM_PAINT", "glass WM_PAINT"));
    EXPECT_EQ(ScreenPixel(20, 20), kRed);
    EXPECT_EQ(ScreenPixel(60, 60), kRed);
    EXPECT_EQ(ScreenPixel(5, 5), GetSysColor(COLOR_WINDOW));
}

// A window painting under a transparent sibling that already painted has that sibling paint
// again over it.
TEST_F(PaintTest, PaintingUnderATransparentSiblingThatPaintedRepaintsIt)
{
    HWND top = Shown("top", WS_POPUP | WS_CLIPCHILDREN, RECT { 0, 0, 100, 100 });
    HWND thumb = Shown("thumb", WS_CHILD, RECT { 10, 10, 20, 20 }, top, WS_EX_TRANSPARENT);
    HWND track = Shown("track", WS_CHILD, RECT { 0, 0, 50, 50 }, top);
    InvalidateRect(track, nullptr, TRUE);
    // Clears the thumb's share of the pending paint first, so its later paint can only be caused
    // by the track.
    UpdateWindow(thumb);
    m_log.Watch({ WM_PAINT });
    UpdateWindow(track);
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), ElementsAre("track WM_PAINT", "thumb WM_PAINT"));
}

TEST_F(PaintTest, ScrollingMovesThePixelsAndInvalidatesTheUncoveredStrip)
{
    HWND w = Shown("w", WS_POPUP, RECT { 0, 0, 100, 100 });
    HDC dc = GetDC(w);
    SetPixel(dc, 10, 10, kRed);
    ReleaseDC(w, dc);
    ScrollWindow(w, 0, 20, nullptr, nullptr);
    EXPECT_EQ(ScreenPixel(10, 30), kRed);
    // Moving down by 20 uncovers the top 20 rows, and nothing else is invalidated. The red pixel
    // moves from row 10 to row 30.
    EXPECT_EQ(UpdateRectOf(w), (RECT { 0, 0, 100, 20 }));
}

TEST_F(PaintTest, FrameIsDrawnInTheActiveOrInactiveColours)
{
    HWND w = Shown("w", WS_OVERLAPPEDWINDOW, RECT { 100, 100, 400, 300 });
    // The caption begins below the sizing frame and the border line, so the sample points follow
    // the system metrics and not fixed numbers.
    int edge = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXBORDER);
    int captionY = 100 + edge + 5;
    EXPECT_EQ(ScreenPixel(150, captionY), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(ScreenPixel(100, 200), GetSysColor(COLOR_WINDOWFRAME)) << "the outer line";
    EXPECT_EQ(ScreenPixel(102, 200), GetSysColor(COLOR_ACTIVEBORDER)) << "the sizing band";
    EXPECT_EQ(ScreenPixel(100 + edge + 1, captionY), GetSysColor(COLOR_BTNFACE)) << "the system-menu box";
    // Showing another window takes the activation away, and the first caption must change colour
    // without being invalidated here.
    Shown("other", WS_POPUP | WS_CAPTION, RECT { 500, 400, 600, 500 });
    EXPECT_NE(GetActiveWindow(), w);
    EXPECT_EQ(ScreenPixel(150, captionY), GetSysColor(COLOR_INACTIVECAPTION));
}

TEST_F(PaintTest, WindowDcReachesTheCaption)
{
    HWND w = Shown("w", WS_OVERLAPPEDWINDOW, RECT { 100, 100, 400, 300 });
    HDC dc = GetWindowDC(w);
    // Window coordinates start at the outer corner, so 150,8 in a window at 100,100 is 250,108 on
    // the screen.
    SetPixel(dc, 150, 8, kRed);
    ReleaseDC(w, dc);
    EXPECT_EQ(ScreenPixel(250, 108), kRed);
    HDC client = GetDC(w);
    // A negative row lies above the client area, where the clipping of a client DC drops the
    // pixel.
    SetPixel(client, 150, -10, kBlack);
    ReleaseDC(w, client);
    EXPECT_NE(ScreenPixel(250 + 5, 100 + 25 - 10 - 1), kBlack) << "a client DC stays in the client area";
}

TEST_F(PaintTest, DesktopShowsWhereAWindowWas)
{
    HWND w = Shown("w", WS_POPUP, RECT { 10, 10, 60, 60 });
    FillClient(w, kRed);
    // The uncovered desktop is already redrawn when this returns, as nothing is pumped before the
    // pixel is read.
    DestroyWindow(w);
    EXPECT_EQ(ScreenPixel(20, 20), GetSysColor(COLOR_BACKGROUND));
}

} // namespace
