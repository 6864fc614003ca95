// Scroll bars: ranges and positions of controls and of windows' own bars, and the messages the
// mouse and the keys make of them.

#include "DialogTestSupport.h"
#include "WindowTestLog.h"
#include "platform/Input.h"
#include "platform/SystemMetrics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::testing;
using ::testing::ElementsAre;

namespace {

// The control's id, which comes back as "from 300" in the recorded messages.
constexpr int kBar = 300;

class ScrollBarTest : public ControlTest {
protected:
    // Makes a bar 170 pixels long and 17 thick. For a child window the menu argument carries the
    // control's id. The mouse tests count on this size: lying flat, the bar has an arrow at 0 to
    // 17, the track at 17 to 153 and the other arrow at 153 to 170.
    HWND Bar(DWORD style = SBS_HORZ)
    {
        return CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 170, 17, m_parent, HMENU(kBar),
            HINSTANCE(), nullptr);
    }

    // A press and release of the mouse at a point of the bar, queued as the user's input and taken
    // by the bar's tracking loop.
    void Press(HWND hwnd, POINT down, POINT up)
    {
        // The callers give points relative to the window, while the desktop's mouse input is fed
        // with screen points.
        ClientToScreen(hwnd, &down);
        ClientToScreen(hwnd, &up);
        // Press, move and release are all queued before anything is pumped, so that the tracking
        // loop finds the release waiting and can end.
        m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, true, down);
        m_desktop.MouseMove(m_desktop.ElapsedMs(), up);
        m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, false, up);
        PumpDialog(m_parent);
    }
};

TEST_F(ScrollBarTest, PositionsStayWithinTheRange)
{
    HWND bar = Bar();
    // Starts at -1 so that the zeros below show the call really wrote them.
    int lowest = -1, highest = -1;
    GetScrollRange(bar, SB_CTL, &lowest, &highest);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 0) << "a control starts with an empty range";
    SetScrollRange(bar, SB_CTL, 10, 20, TRUE);
    // The position was 0, below the new range, and is drawn up to its lower end.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 15, TRUE), 10) << "the old position comes back";
    // 99 is cut to 20, the top of the range, and the call returns the 15 that was there.
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 99, TRUE), 15);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);
    SetScrollRange(bar, SB_CTL, 0, 5, FALSE);
    // Narrowing the range moves the position too: 20 no longer fits in 0 to 5 and becomes 5.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
    EXPECT_EQ(GetScrollPos(m_parent, SB_CTL), 0) << "no scroll-bar control";
}

TEST_F(ScrollBarTest, AWindowsOwnBarsShowForARangeAndHideForAnEmptyOne)
{
    WindowTestLog log;
    HWND window = log.Create("w", WS_OVERLAPPED | WS_VISIBLE | WS_VSCROLL, RECT { 0, 0, 200, 150 });
    int lowest = -1, highest = -1;
    GetScrollRange(window, SB_VERT, &lowest, &highest);
    EXPECT_EQ(highest, 100) << "a window's bar starts at 0 to 100";
    // Measured while the vertical bar still takes its strip, to compare with the width after it
    // has gone.
    int width = ClientRectOf(window).right;
    SetScrollRange(window, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLong(window, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(ClientRectOf(window).right, width + GetSystemMetrics(SM_CXVSCROLL));
    // The window was created without WS_HSCROLL; giving the bar a range that isn't empty adds the
    // style and so shows it.
    SetScrollRange(window, SB_HORZ, 0, 10, TRUE);
    EXPECT_TRUE(GetWindowLong(window, GWL_STYLE) & WS_HSCROLL);
    ShowScrollBar(window, SB_BOTH, FALSE);
    EXPECT_FALSE(GetWindowLong(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
}

TEST_F(ScrollBarTest, TheArrowsAndPageAreasSendTheirCodesNamingTheControl)
{
    HWND bar = Bar();
    SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
    // Puts the thumb in the middle. It can travel 136 - 17 = 119 pixels, so position 50 starts it
    // near 17 + 59 = 76, which leaves a page area on each side for the presses at 25 and 140.
    SetScrollPos(bar, SB_CTL, 50, TRUE);
    Press(bar, POINT { 5, 8 }, POINT { 5, 8 });
    Press(bar, POINT { 165, 8 }, POINT { 165, 8 });
    Press(bar, POINT { 25, 8 }, POINT { 25, 8 });
    Press(bar, POINT { 140, 8 }, POINT { 140, 8 });
    // Each press sends its own code, then SB_ENDSCROLL (8) on release: line up 0, line down 1,
    // page up 2, page down 3. The position reads 0 although the bar stands at 50, as these codes
    // don't carry one.
    EXPECT_THAT(m_recorder.Take(), ElementsAre("hscroll 0 at 0 from 300", "hscroll 8 at 0 from 300", //
                                       "hscroll 1 at 0 from 300", "hscroll 8 at 0 from 300", //
                                       "hscroll 2 at 0 from 300", "hscroll 8 at 0 from 300", //
                                       "hscroll 3 at 0 from 300", "hscroll 8 at 0 from 300"));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndDropsItsPosition)
{
    HWND bar = Bar();
    SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
    // The thumb is 17 pixels at the start of a 136-pixel track that runs from 17 to 153.
    Press(bar, POINT { 20, 8 }, POINT { 20 + 119, 8 });
    // The press at 20 hits the thumb, and 119 pixels is its full travel, hence 100. SB_THUMBTRACK
    // (5) reports the move, SB_THUMBPOSITION (4) the drop, and SB_ENDSCROLL closes the drag.
    EXPECT_THAT(m_recorder.Take(), ElementsAre("hscroll 5 at 100 from 300", "hscroll 4 at 100 from 300", "hscroll 8 at 0 from 300"));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0) << "the program moves the thumb for itself";
}

TEST_F(ScrollBarTest, TheKeysOfAFocusedBarSendTheirCodes)
{
    HWND bar = Bar(SBS_VERT);
    // This answer asks a dialog to leave the arrow keys to the bar instead of using them to move
    // the focus.
    EXPECT_EQ(SendMessage(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    SendMessage(bar, WM_KEYDOWN, VK_DOWN, 0);
    SendMessage(bar, WM_KEYDOWN, VK_PRIOR, 0);
    SendMessage(bar, WM_KEYDOWN, VK_HOME, 0);
    // The vertical style is what turns these into vscroll messages. Down gives 1, Page Up 2 and
    // Home 6 (SB_TOP), each followed by the end code 8.
    EXPECT_THAT(m_recorder.Take(), ElementsAre("vscroll 1 at 0 from 300", "vscroll 8 at 0 from 300", //
                                       "vscroll 2 at 0 from 300", "vscroll 8 at 0 from 300", //
                                       "vscroll 6 at 0 from 300", "vscroll 8 at 0 from 300"));
}

TEST_F(ScrollBarTest, AWindowsOwnBarTellsTheWindowWithoutAControl)
{
    WindowTestLog log;
    HWND window = log.Create("w", WS_OVERLAPPED | WS_VISIBLE | WS_VSCROLL, RECT { 0, 0, 200, 150 });
    std::vector<std::string> heard;
    log.SetHandler([&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        // wParam is the scroll code, and the high word of lParam names the control; it is 0 when
        // the bar is the window's own.
        if (msg == WM_VSCROLL)
            heard.push_back(std::to_string(wParam) + " from " + std::to_string(HIWORD(static_cast<uint64_t>(lParam))));
        // Without a value the handler leaves the message to the window's usual treatment, so it
        // only listens.
        return std::nullopt;
    });
    // Just inside the bar's lower arrow, right of the client area.
    RECT client = ClientRectOf(window);
    // These are client coordinates beyond the client area's right edge, which is where the
    // window's own bar lies.
    POINT down { client.right + 8, client.bottom - 8 };
    Press(window, down, down);
    EXPECT_THAT(heard, ElementsAre("1 from 0", "8 from 0"));
}

} // namespace
