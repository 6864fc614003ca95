// Positions, sizes, the z-order, coordinate mapping, showing, minimising and maximising, placements
// and enabling.

#include "WindowTestLog.h"
#include "platform/Input.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace platform::testing;
using ::testing::ElementsAre;

namespace {

// Each test gets a desktop of its own and a log that creates named windows and notes their
// messages. The log's rectangles give edges, while MoveWindow and SetWindowPos take a position and
// a size, so the numbers in the two kinds of call do not compare directly.
class WindowGeometryTest : public ::testing::Test {
protected:
    TestDesktop m_desktop;
    WindowTestLog m_log;
};

// The first call changes both place and size, so the frame is measured again and both WM_MOVE and
// WM_SIZE follow. The second only moves, so WM_NCCALCSIZE and WM_SIZE are absent.
TEST_F(WindowGeometryTest, MovingAndSizingSendTheirMessagesInOrder)
{
    HWND hwnd = m_log.Create("w", WS_POPUP, RECT { 0, 0, 100, 100 });
    m_log.Watch({ WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE });
    MoveWindow(hwnd, 10, 20, 50, 60, TRUE);
    EXPECT_THAT(m_log.Take(), ElementsAre("w WM_WINDOWPOSCHANGING", "w WM_NCCALCSIZE", "w WM_WINDOWPOSCHANGED",
                                  "w WM_MOVE", "w WM_SIZE"));
    // The zero size is ignored because of SWP_NOSIZE: the window stays 50 by 60 and ends at 30 +
    // 50 = 80 and 40 + 60 = 100.
    SetWindowPos(hwnd, HWND(), 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_THAT(m_log.Take(), ElementsAre("w WM_WINDOWPOSCHANGING", "w WM_WINDOWPOSCHANGED", "w WM_MOVE"));
    EXPECT_EQ(WindowRectOf(hwnd), (RECT { 30, 40, 80, 100 }));
}

TEST_F(WindowGeometryTest, WindowPosChangingMayChangeTheMove)
{
    HWND hwnd = m_log.Create("w", WS_POPUP, RECT { 0, 0, 100, 100 });
    m_log.SetHandler([](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // The structure is the one the move is about to use, so a width written here replaces the
        // 70 that was asked for. The height stays at 70.
        if (msg == WM_WINDOWPOSCHANGING)
            reinterpret_cast<WINDOWPOS*>(lParam)->cx = 33;
        return std::nullopt;
    });
    MoveWindow(hwnd, 0, 0, 70, 70, FALSE);
    EXPECT_EQ(WindowRectOf(hwnd), (RECT { 0, 0, 33, 70 }));
}

TEST_F(WindowGeometryTest, ZOrderPutsNewChildrenAtTheBottomAndMovesOnRequest)
{
    HWND top = m_log.Create("top", WS_OVERLAPPED, RECT { 0, 0, 200, 200 });
    HWND a = m_log.Create("a", WS_CHILD, RECT { 0, 0, 10, 10 }, top);
    HWND b = m_log.Create("b", WS_CHILD, RECT { 0, 0, 10, 10 }, top);
    HWND c = m_log.Create("c", WS_CHILD, RECT { 0, 0, 10, 10 }, top);
    // Follows the sibling links from the first child down, so the list reads from top to bottom.
    auto order = [&] {
        std::vector<HWND> list;
        for (HWND h = GetWindow(top, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            list.push_back(h);
        return list;
    };
    EXPECT_THAT(order(), ElementsAre(a, b, c));
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_THAT(order(), ElementsAre(c, a, b));
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_THAT(order(), ElementsAre(a, b, c));
    // Naming a window instead of a position puts the moved one directly beneath it.
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_THAT(order(), ElementsAre(b, a, c));
}

TEST_F(WindowGeometryTest, TopMostWindowsStayAboveTheOthers)
{
    HWND pinned = m_log.Create("pinned", WS_POPUP, RECT { 0, 0, 10, 10 });
    SetWindowPos(pinned, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND later = m_log.Create("later", WS_POPUP, RECT { 0, 0, 10, 10 });
    // Raising an ordinary window takes it to the top of the ordinary ones, still below those
    // marked topmost.
    BringWindowToTop(later);
    EXPECT_EQ(GetTopWindow(HWND()), pinned);
    EXPECT_EQ(GetWindow(pinned, GW_HWNDNEXT), later);
    EXPECT_TRUE(GetWindowLong(pinned, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

// The order of the given top-level windows, top first.
std::vector<HWND> StackingOf(std::initializer_list<HWND> windows)
{
    // Windows not asked about are skipped, so a result holds relative order and not direct
    // adjacency.
    std::vector<HWND> order;
    for (HWND h = GetTopWindow(HWND()); h; h = GetWindow(h, GW_HWNDNEXT))
        if (std::find(windows.begin(), windows.end(), h) != windows.end())
            order.push_back(h);
    return order;
}

TEST_F(WindowGeometryTest, OwnedWindowsStayAboveTheirOwnerWhenItIsShownOrRaisedAfterThem)
{
    HWND owner = m_log.Create("owner", WS_OVERLAPPEDWINDOW, RECT { 0, 0, 300, 200 });
    HWND splash = m_log.Create("splash", WS_POPUP, RECT { 50, 50, 150, 150 }, owner);
    // Ownership is a chain here: the box belongs to the splash window, which belongs to the owner.
    // Raising the owner must therefore lift two levels.
    HWND box = m_log.Create("box", WS_POPUP, RECT { 60, 60, 160, 160 }, splash);
    HWND other = m_log.Create("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 20, 20, 200, 200 });
    ShowWindow(box, SW_SHOW);
    ShowWindow(splash, SW_SHOW);
    // Showing the two popups does not raise their hidden owner, which remains below the unrelated
    // window.
    EXPECT_THAT(StackingOf({ owner, splash, box, other }), ElementsAre(box, splash, other, owner));
    ShowWindow(owner, SW_SHOW);
    EXPECT_THAT(StackingOf({ owner, splash, box, other }), ElementsAre(box, splash, owner, other))
        << "the owner shown after its popups";
    // Puts the unrelated window in front first, so that activating the owner has something to
    // overtake.
    BringWindowToTop(other);
    SetActiveWindow(owner);
    EXPECT_THAT(StackingOf({ owner, splash, box, other }), ElementsAre(box, splash, owner, other))
        << "the owner raised by its activation";
    // The bottom for an owned window is just above its owner. Without that limit the splash window
    // would end up below both other windows.
    SetWindowPos(splash, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_THAT(StackingOf({ owner, splash, box, other }), ElementsAre(box, splash, owner, other))
        << "an owned window goes no lower than its owner";
}

TEST_F(WindowGeometryTest, TheWindowsOfATopMostOwnerAreTopMostAboveIt)
{
    HWND owner = m_log.Create("owner", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    HWND box = m_log.Create("box", WS_POPUP | WS_VISIBLE, RECT { 10, 10, 50, 50 }, owner);
    HWND other = m_log.Create("other", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    // Applied to the owner alone, yet the box it owns must gain the topmost style and stay above
    // it.
    SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(GetWindowLong(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
    BringWindowToTop(other);
    EXPECT_THAT(StackingOf({ owner, box, other }), ElementsAre(box, owner, other));
}

TEST_F(WindowGeometryTest, AWindowOpenedByATopMostOwnerComesAboveIt)
{
    HWND owner = m_log.Create("owner", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Nothing asks for this window to be topmost. It takes that from its owner while being
    // created; otherwise it would open hidden behind the owner.
    HWND about = m_log.Create("about", WS_POPUP | WS_VISIBLE, RECT { 10, 10, 50, 50 }, owner);
    EXPECT_TRUE(GetWindowLong(about, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetTopWindow(HWND()), about);
    EXPECT_THAT(StackingOf({ owner, about }), ElementsAre(about, owner));
}

TEST_F(WindowGeometryTest, CaptionedFrameSurroundsTheClientAreaWithTheOriginalMetrics)
{
    HWND hwnd = m_log.Create("w", WS_OVERLAPPEDWINDOW, RECT { 10, 20, 310, 220 });
    int edgeX = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXBORDER);
    int edgeY = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYBORDER);
    // The window is 300 by 200. Each side loses a sizing frame and a border, and the top loses the
    // caption as well. The caption metric includes one line shared with the border, so one pixel
    // is given back.
    EXPECT_EQ(ClientRectOf(hwnd), (RECT { 0, 0, 300 - 2 * edgeX, 200 - 2 * edgeY - GetSystemMetrics(SM_CYCAPTION) + 1 }));
    POINT origin {};
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(origin.x, 10 + edgeX);
    // The same shared line again: the caption takes one pixel less than its metric from the top.
    EXPECT_EQ(origin.y, 20 + edgeY + GetSystemMetrics(SM_CYCAPTION) - 1);
}

// Checks the calculation in both directions: the rectangle must grow by the frame's size, and for
// frames that cannot be resized, a window made from the result must have the 100 by 50 client area
// that was asked for.
TEST_F(WindowGeometryTest, AdjustWindowRectAddsWhatTheFrameTakes)
{
    struct Case {
        DWORD style;
        int dx, dy; // what the frame adds to width and height
    };
    int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
    int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
    int cap = GetSystemMetrics(SM_CYCAPTION);
    // A caption with a border adds its metric plus one border, not two, because the caption metric
    // already contains a line. With the default 20 and 1 that is 21.
    const Case cases[] = {
        { WS_POPUP, 0, 0 },
        { WS_POPUP | WS_BORDER, 2 * bx, 2 * by },
        { WS_CAPTION | WS_SYSMENU, 2 * bx, cap + by },
        { WS_POPUP | WS_DLGFRAME, 2 * GetSystemMetrics(SM_CXDLGFRAME), 2 * GetSystemMetrics(SM_CYDLGFRAME) },
        { WS_OVERLAPPEDWINDOW, 2 * (bx + fx), cap + by + 2 * fy },
    };
    for (const Case& c : cases) {
        RECT r { 0, 0, 100, 50 };
        AdjustWindowRect(&r, c.style, FALSE);
        EXPECT_EQ(r.right - r.left, 100 + c.dx) << std::hex << c.style;
        EXPECT_EQ(r.bottom - r.top, 50 + c.dy) << std::hex << c.style;
        // Adjusting moves the left and top edges below zero for framed windows. Adding 100 shifts
        // the place, and the size is taken from the differences.
        HWND hwnd = CreateWindow(WindowTestLog::kClass, "", c.style, r.left + 100, r.top + 100, r.right - r.left,
            r.bottom - r.top, HWND(), HMENU(), HINSTANCE(), nullptr);
        if (!(c.style & WS_THICKFRAME)) {
            EXPECT_EQ(ClientRectOf(hwnd), (RECT { 0, 0, 100, 50 })) << std::hex << c.style;
        }
    }
}

TEST_F(WindowGeometryTest, CoordinatesMapThroughNestedChildren)
{
    HWND top = m_log.Create("top", WS_POPUP | WS_VISIBLE, RECT { 100, 50, 400, 350 });
    HWND middle = m_log.Create("middle", WS_CHILD | WS_VISIBLE | WS_BORDER, RECT { 20, 30, 220, 230 }, top);
    HWND inner = m_log.Create("inner", WS_CHILD | WS_VISIBLE, RECT { 5, 6, 55, 56 }, middle);
    POINT p { 1, 2 };
    ClientToScreen(inner, &p);
    // The window at 100, the middle child at 20, its border of 1, the inner child at 5 and the
    // point's own 1 make 127. The border counts because children are placed in the client area
    // inside it.
    EXPECT_EQ(p.x, 100 + 20 + 1 + 5 + 1);
    EXPECT_EQ(p.y, 50 + 30 + 1 + 6 + 2);
    ScreenToClient(inner, &p);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    POINT points[2] = { { 0, 0 }, { 10, 10 } };
    // Between two windows the screen position drops out: the inner origin is 20 + 1 + 5 = 26
    // across, and the second point is 30 + 1 + 6 + 10 = 47 down.
    MapWindowPoints(inner, top, points, 2);
    EXPECT_EQ(points[0].x, 26);
    EXPECT_EQ(points[1].y, 47);
    EXPECT_EQ(WindowRectOf(inner), (RECT { 126, 87, 176, 137 }));

    EXPECT_EQ(WindowFromPoint(POINT { 130, 90 }), inner);
    // The inner child starts at 126, 87 on the screen, so this point misses it but is inside the
    // middle one, which starts at 120, 80.
    EXPECT_EQ(WindowFromPoint(POINT { 122, 82 }), middle);
    EXPECT_EQ(WindowFromPoint(POINT { 101, 51 }), top);
    EXPECT_EQ(WindowFromPoint(POINT { 10, 10 }), HWND());
    EnableWindow(inner, FALSE);
    // The search falls back to the window behind the disabled one instead of finding nothing.
    EXPECT_EQ(WindowFromPoint(POINT { 130, 90 }), middle) << "a disabled window is not found";
    ShowWindow(inner, SW_HIDE);
    // The point is in the parent's client coordinates, and the inner child covers 5 to 55 across
    // and 6 to 56 down. It is both disabled and hidden by now and is still found.
    EXPECT_EQ(ChildWindowFromPoint(middle, POINT { 10, 10 }), inner) << "hidden children count here";
    EXPECT_EQ(ChildWindowFromPoint(middle, POINT { 100, 100 }), middle);
    // A point outside the parent's client area gives null, while one inside that meets no child
    // gives the parent.
    EXPECT_EQ(ChildWindowFromPoint(middle, POINT { 500, 10 }), HWND());
}

TEST_F(WindowGeometryTest, ShowWindowReportsThePreviousVisibility)
{
    HWND top = m_log.Create("top", WS_POPUP, RECT { 0, 0, 50, 50 });
    HWND child = m_log.Create("child", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 10, 10 }, top);
    // The child has the visible style, but a window counts as visible only if its parents are too.
    // Showing the parent is enough to change the answer.
    EXPECT_FALSE(IsWindowVisible(child)) << "its parent is hidden";
    m_log.Watch({ WM_SHOWWINDOW });
    EXPECT_FALSE(ShowWindow(top, SW_SHOWNA));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    EXPECT_FALSE(ShowWindow(top, SW_HIDE));
    // Three calls but two messages: hiding a window that is already hidden sends nothing.
    EXPECT_THAT(m_log.Take(), ElementsAre("top WM_SHOWWINDOW", "top WM_SHOWWINDOW"));
}

TEST_F(WindowGeometryTest, MinimisingAndMaximisingKeepTheNormalPlace)
{
    HWND hwnd = m_log.Create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 40, 30, 340, 230 });
    std::vector<WPARAM> sizes;
    m_log.SetHandler([&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_SIZE)
            sizes.push_back(wParam);
        return std::nullopt;
    });
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(hwnd));
    int edge = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXBORDER);
    // The maximised window is larger than the 800 by 600 screen by one frame on each side, so the
    // client area reaches the screen's edges.
    EXPECT_EQ(WindowRectOf(hwnd), (RECT { -edge, -edge, 800 + edge, 600 + edge })) << "the frame lies off the screen";
    ShowWindow(hwnd, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_FALSE(IsZoomed(hwnd));
    RECT icon = WindowRectOf(hwnd);
    EXPECT_EQ(icon.right - icon.left, GetSystemMetrics(SM_CXICON));
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(GetWindowPlacement(hwnd, &placement));
    EXPECT_EQ(placement.showCmd, SW_SHOWMINIMIZED);
    // Remembers that the window was maximised when it was minimised. The normal rectangle is kept
    // apart from both states and is unchanged.
    EXPECT_EQ(placement.flags, WPF_RESTORETOMAXIMIZED);
    EXPECT_EQ(placement.rcNormalPosition, (RECT { 40, 30, 340, 230 }));
    // Restoring undoes one state at a time: first from minimised back to maximised, and with the
    // second call to the normal place.
    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(hwnd)) << "it was maximised before";
    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_EQ(WindowRectOf(hwnd), (RECT { 40, 30, 340, 230 }));
    EXPECT_THAT(sizes, ElementsAre(SIZE_MAXIMIZED, SIZE_MINIMIZED, SIZE_MAXIMIZED, SIZE_RESTORED));
}

TEST_F(WindowGeometryTest, PlacementOfAMinimisedWindowTakesEffectWhenRestored)
{
    HWND hwnd = m_log.Create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 40, 30, 340, 230 });
    // Despite its name, CloseWindow minimises the window; it does not destroy it.
    CloseWindow(hwnd);
    WINDOWPLACEMENT placement;
    GetWindowPlacement(hwnd, &placement);
    // The structure was filled from the minimised window, so its show command still says
    // minimised. Setting it back changes the stored normal rectangle to 40 to 440 without opening
    // the window.
    placement.rcNormalPosition.right = placement.rcNormalPosition.left + 400;
    SetWindowPlacement(hwnd, &placement);
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_TRUE(OpenIcon(hwnd));
    EXPECT_EQ(WindowRectOf(hwnd), (RECT { 40, 30, 440, 230 }));
}

TEST_F(WindowGeometryTest, DeferredMovesHappenTogetherAtTheEnd)
{
    HWND a = m_log.Create("a", WS_POPUP, RECT { 0, 0, 10, 10 });
    HWND b = m_log.Create("b", WS_POPUP, RECT { 0, 0, 10, 10 });
    HDWP info = BeginDeferWindowPos(2);
    // Each call returns the handle to use for the next, so the result has to be kept.
    info = DeferWindowPos(info, a, HWND(), 5, 5, 20, 20, SWP_NOZORDER);
    info = DeferWindowPos(info, b, HWND(), 7, 7, 30, 30, SWP_NOZORDER);
    // Up to the end call the moves are merely collected, and the window is still at its old place.
    EXPECT_EQ(WindowRectOf(a), (RECT { 0, 0, 10, 10 }));
    EXPECT_TRUE(EndDeferWindowPos(info));
    EXPECT_EQ(WindowRectOf(a), (RECT { 5, 5, 25, 25 }));
    EXPECT_EQ(WindowRectOf(b), (RECT { 7, 7, 37, 37 }));
    // The first end call used the handle up, so a second one fails.
    EXPECT_FALSE(EndDeferWindowPos(info));
}

TEST_F(WindowGeometryTest, DisablingAWindowTellsItAndTakesItsFocus)
{
    HWND top = m_log.Create("top", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    HWND child = m_log.Create("child", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 10, 10 }, top);
    SetFocus(child);
    m_log.Watch({ WM_ENABLE, WM_CANCELMODE, WM_KILLFOCUS });
    // Returns whether the window was disabled before the call, not whether the call succeeded:
    // FALSE here because it was enabled, TRUE for the next two.
    EXPECT_FALSE(EnableWindow(child, FALSE));
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_EQ(GetFocus(), HWND());
    EXPECT_TRUE(EnableWindow(child, FALSE)) << "it was disabled already";
    EXPECT_TRUE(EnableWindow(child, TRUE));
    // Disabling first cancels modes and takes the focus, then announces the change. The repeated
    // disabling sends nothing, so the second WM_ENABLE comes from enabling again.
    EXPECT_THAT(m_log.Take(), ElementsAre("child WM_CANCELMODE", "child WM_KILLFOCUS", "child WM_ENABLE", "child WM_ENABLE"));
}

// A button held down in a window that a wait disables still hears its release, so its press ends.
TEST_F(WindowGeometryTest, AChildHoldingTheCaptureKeepsItWhenItsWindowIsDisabled)
{
    HWND top = m_log.Create("top", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    HWND child = m_log.Create("child", WS_CHILD | WS_VISIBLE, RECT { 10, 10, 30, 30 }, top);
    SetCapture(child);
    // Disables the parent and not the child that holds the capture, so the capture must stay where
    // it is.
    EnableWindow(top, FALSE);
    EXPECT_EQ(GetCapture(), child);
    m_log.Watch({ WM_LBUTTONUP });
    // Reports the button as released, at a screen point inside the child.
    m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, false, POINT { 20, 20 });
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), ElementsAre("child WM_LBUTTONUP"));
    // Disabling the holder itself is different and takes the capture away.
    EnableWindow(child, FALSE);
    EXPECT_EQ(GetCapture(), HWND()) << "a disabled window itself cannot hold the capture";
}

TEST_F(WindowGeometryTest, SystemMetricsAndColoursHaveTheOriginalDefaults)
{
    // The last two entries are no metrics: the count constant is one past the end and -1 is below
    // the start, and both must read as 0.
    const std::pair<int, int> metrics[] = {
        { SM_CXSCREEN, 800 }, { SM_CYSCREEN, 600 }, { SM_CYCAPTION, 20 }, { SM_CXBORDER, 1 }, { SM_CYBORDER, 1 },
        { SM_CXDLGFRAME, 4 }, { SM_CYMENU, 18 }, { SM_CXSIZE, 18 }, { SM_CYVSCROLL, 17 }, { SM_CXHSCROLL, 17 },
        { SM_CXICON, 32 }, { SM_MOUSEPRESENT, 1 }, { SM_CMETRICS, 0 }, { -1, 0 },
    };
    for (auto [index, value] : metrics)
        EXPECT_EQ(GetSystemMetrics(index), value) << index;
    // Colour values hold blue in the highest of their three bytes and red in the lowest, so
    // 0x800000 is dark blue. The unknown index 99 gives 0, which cannot be told from black.
    const std::pair<int, COLORREF> colors[] = {
        { COLOR_BTNFACE, 0xC0C0C0 }, { COLOR_BTNSHADOW, 0x808080 }, { COLOR_BTNHIGHLIGHT, 0xFFFFFF },
        { COLOR_BTNTEXT, 0 }, { COLOR_WINDOW, 0xFFFFFF }, { COLOR_WINDOWTEXT, 0 }, { COLOR_WINDOWFRAME, 0 },
        { COLOR_ACTIVECAPTION, 0x800000 }, { COLOR_INACTIVECAPTION, 0xFFFFFF }, { COLOR_CAPTIONTEXT, 0xFFFFFF },
        { COLOR_INACTIVECAPTIONTEXT, 0 }, { 99, 0 },
    };
    for (auto [index, color] : colors)
        EXPECT_EQ(GetSysColor(index), color) << index;
}

TEST_F(WindowGeometryTest, ChangingSystemColoursTellsTheTopLevelWindows)
{
    // The top-level window has to exist before the change, because it is the one that must hear of
    // it.
    m_log.Create("top", WS_POPUP, RECT { 0, 0, 10, 10 });
    m_log.Watch({ WM_SYSCOLORCHANGE });
    int index = COLOR_BTNFACE;
    COLORREF color = 0x123456;
    // Takes a count and two parallel arrays; with a count of 1, plain variables serve as arrays of
    // one entry.
    SetSysColors(1, &index, &color);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0x123456u);
    EXPECT_THAT(m_log.Take(), ElementsAre("top WM_SYSCOLORCHANGE"));
}

// Uses no fixture because the screen size has to be chosen before the desktop is built, and the
// fixture builds its own with the defaults.
TEST(WindowScreenTest, ScreenMetricsFollowTheDisplaySize)
{
    TestDesktopOptions options;
    options.screenWidth = 640;
    options.screenHeight = 480;
    TestDesktop desktop(options);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    // The height left for a full-screen window's client area: the screen less one caption, 460
    // with a caption of 20.
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 480 - GetSystemMetrics(SM_CYCAPTION));
    RECT clip;
    GetClipCursor(&clip);
    // With no clipping set, the cursor may move over the whole screen, so this rectangle must
    // follow the chosen size too.
    EXPECT_EQ(clip, (RECT { 0, 0, 640, 480 }));
}

} // namespace
