// A minimised window as the user meets it: its icon alone shows, a click opens its system menu
// above it, a double click or the menu's Restore brings it back, and its title then leaves the
// desktop.

#include "WindowTestLog.h"
#include "platform/Gdi.h"
#include "platform/Hooks.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <tuple>
#include <vector>

using namespace platform::testing;
using ::testing::Contains;
using ::testing::Not;

namespace {

// Drives a minimised window with simulated mouse and key input and judges the outcome by window
// state and by the pixels left on the desktop. SetUp minimises the frame and keeps its icon's
// rectangle, where clicks are aimed and pixel scans begin. Input waits until WindowTestLog::Pump
// runs, so a test queues whole gestures first and checks afterwards. Titles are measured by
// counting foreign pixels near one icon, or by copying the band below the icons with TitleBand and
// reducing it to a bounding box with InkOf. The menu's rectangle comes from a message hook, which
// leaves it in this shared variable.
RECT g_openMenu {};

// Notes where the open pop-up lies.
LRESULT NoteOpenMenu(int code, WPARAM, LPARAM)
{
    // The hook is called with MSGF_MENU from inside the menu's own loop, while the pop-up still
    // exists. Once Pump returns the menu is closed, so its place has to be read here.
    if (code == MSGF_MENU)
        if (HWND popup = FindWindow("#32768", nullptr))
            GetWindowRect(popup, &g_openMenu);
    // Zero lets the message go on to the menu; any other value would swallow it.
    return 0;
}

class IconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = m_log.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 40, 30, 340, 230 });
        m_child = m_log.Create("child", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 100, 100 }, m_frame);
        WindowTestLog::Pump();
        ShowWindow(m_frame, SW_MINIMIZE);
        // For a minimised window this yields the icon's rectangle, not that of the restored frame.
        GetWindowRect(m_frame, &m_icon);
    }

    POINT IconMiddle() const { return POINT { (m_icon.left + m_icon.right) / 2, (m_icon.top + m_icon.bottom) / 2 }; }

    // Two calls at one point make a double click as long as no desktop time passes between them.
    void Click(POINT at)
    {
        m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, true, at);
        m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, false, at);
    }

    // The pixels of the desktop where the icon's title was.
    static int TitlePixelsUnlike(const RECT& icon, COLORREF background)
    {
        // The null window stands for the whole screen, so the pixel coordinates below are screen
        // coordinates, like those in the icon's rectangle.
        HDC screen = GetDC(HWND());
        int unlike = 0;
        // A title may be wider than its icon, hence 20 more pixels on either side; the height is
        // one menu row and two pixels.
        for (int y = icon.bottom; y < icon.bottom + 2 + GetSystemMetrics(SM_CYMENU); ++y)
            for (int x = icon.left - 20; x < icon.right + 20; ++x)
                unlike += GetPixel(screen, x, y) != background ? 1 : 0;
        ReleaseDC(HWND(), screen);
        return unlike;
    }

    // Declared before the log, so it is built first and destroyed last: the log's windows have a
    // desktop for their whole life.
    TestDesktop m_desktop;
    WindowTestLog m_log;
    HWND m_frame;
    HWND m_child;
    RECT m_icon {};
};

TEST_F(IconTest, TheWindowsInsideAnIconStayOutOfSight)
{
    m_log.Watch({ WM_PAINT });
    InvalidateRect(m_frame, nullptr, TRUE);
    InvalidateRect(m_child, nullptr, TRUE);
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), Not(Contains("child WM_PAINT")));
    // The counterpart to the check above: the same log does catch the child's painting once the
    // frame is open, so its absence before meant something.
    ShowWindow(m_frame, SW_RESTORE);
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), Contains("child WM_PAINT")) << "restored, it shows again";
}

TEST_F(IconTest, ADoubleClickRestoresAndTheTitleLeavesTheDesktop)
{
    const COLORREF background = GetSysColor(COLOR_BACKGROUND);
    // Without this the final count of zero would also hold if no title had ever been drawn.
    ASSERT_GT(TitlePixelsUnlike(m_icon, background), 0) << "the title shows below the icon";
    Click(IconMiddle());
    // Queued before anything is pumped, so this click arrives while the menu opened by the first
    // one is up.
    Click(IconMiddle());
    WindowTestLog::Pump();
    EXPECT_FALSE(IsIconic(m_frame));
    EXPECT_FALSE(FindWindow("#32768", nullptr)) << "the menu the first click opened is gone";
    EXPECT_EQ(TitlePixelsUnlike(m_icon, background), 0);
}

// The desktop's pixels from the bottom of the icon row to the bottom of the screen, where the titles lie.
std::vector<COLORREF> TitleBand(const RECT& icon)
{
    // Stored row by row over the full screen width, with row 0 at the icon's bottom edge. InkOf
    // relies on this layout to turn an index back into a position.
    std::vector<COLORREF> band;
    HDC screen = GetDC(HWND());
    for (int y = icon.bottom; y < GetSystemMetrics(SM_CYSCREEN); ++y)
        for (int x = 0; x < GetSystemMetrics(SM_CXSCREEN); ++x)
            band.push_back(GetPixel(screen, x, y));
    ReleaseDC(HWND(), screen);
    return band;
}

// Where text lies in the band: the columns and rows of its pixels unlike the desktop's colour.
struct Ink {
    // The extremes are reversed so that the first pixel found replaces all four; left stays
    // greater than right only while nothing has been found.
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    bool Empty() const { return left > right; }
    auto Box() const { return std::make_tuple(left, right, top, bottom); }
};

// Looks at columns from fromX up to but not including toX. On a screen 800 wide, index 1605 is
// column 5 of row 2.
Ink InkOf(const std::vector<COLORREF>& band, int fromX, int toX)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const COLORREF background = GetSysColor(COLOR_BACKGROUND);
    Ink ink;
    for (size_t i = 0; i < band.size(); ++i) {
        const int x = static_cast<int>(i) % width;
        const int y = static_cast<int>(i) / width;
        if (x < fromX || x >= toX || band[i] == background)
            continue;
        ink = Ink { std::min(ink.left, x), std::max(ink.right, x), std::min(ink.top, y), std::max(ink.bottom, y) };
    }
    return ink;
}

TEST_F(IconTest, LongTitlesSideBySideWrapWithinTheirIconsSpacingAndLeaveWithThem)
{
    // Taken before the frame is restored, as the height of a one-line title to compare with.
    const Ink oneLine = InkOf(TitleBand(m_icon), 0, GetSystemMetrics(SM_CXSCREEN)); // "frame"
    ShowWindow(m_frame, SW_RESTORE); // its icon's place and title are the first one's
    HWND first = m_log.Create("MIDI Kesmotron - (Untitled)", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 40, 30, 340, 230 });
    HWND second = m_log.Create("Croona", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 60, 50, 360, 250 });
    SetWindowText(first, "MIDI Kesmotron - (Untitled)");
    SetWindowText(second, "Karaoke Switch - Croona (Untitled)");
    ShowWindow(first, SW_MINIMIZE);
    WindowTestLog::Pump();
    RECT icon;
    GetWindowRect(first, &icon);
    const int spacing = GetSystemMetrics(SM_CXICONSPACING);
    const int middle = (icon.left + icon.right) / 2;
    // An icon close to the screen's edge gets a column starting at 0: with a middle of 30 and a
    // spacing of 75, 30 - 37 would be -7.
    const int columnLeft = std::max(0, middle - spacing / 2);
    const int columnRight = columnLeft + spacing; // the next icon's column starts here
    const std::vector<COLORREF> alone = TitleBand(icon);
    const Ink firstInk = InkOf(alone, 0, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_FALSE(firstInk.Empty()) << "the title shows below its icon";
    EXPECT_GE(firstInk.left, columnLeft);
    EXPECT_LT(firstInk.right, columnRight) << "no wider than the icon spacing";
    // More than one and a half times the single line's extent, written without division: if that
    // is 9, the wrapped title needs at least 14.
    EXPECT_GT(2 * (firstInk.bottom - firstInk.top), 3 * (oneLine.bottom - oneLine.top)) << "wrapped onto more lines";
    EXPECT_GT(firstInk.top, 0) << "every line below the icon, none over it";

    ShowWindow(second, SW_MINIMIZE);
    WindowTestLog::Pump();
    RECT secondIcon;
    GetWindowRect(second, &secondIcon);
    ASSERT_EQ(secondIcon.top, icon.top) << "side by side";
    // The checks below split the band at columnRight, which divides the two titles only if the
    // icons are exactly one spacing apart.
    ASSERT_EQ(secondIcon.left - icon.left, spacing);
    const std::vector<COLORREF> both = TitleBand(icon);
    EXPECT_EQ(InkOf(both, 0, columnRight).Box(), firstInk.Box()) << "the second title keeps out of the first one's column";
    const Ink secondInk = InkOf(both, columnRight, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_FALSE(secondInk.Empty());
    EXPECT_LT(secondInk.right, columnRight + spacing);

    ShowWindow(first, SW_RESTORE);
    ShowWindow(second, SW_RESTORE);
    WindowTestLog::Pump();
    EXPECT_TRUE(InkOf(TitleBand(icon), 0, GetSystemMetrics(SM_CXSCREEN)).Empty())
        << "restored, none of the titles is left on the desktop";
}

TEST_F(IconTest, ATitleChangedWhileMinimisedShowsAsIfItHadBeenMinimisedSo)
{
    // Clears the fixture's own title from the band, which is compared pixel by pixel below.
    ShowWindow(m_frame, SW_RESTORE);
    HWND hwnd = m_log.Create("Song", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 40, 30, 340, 230 });
    SetWindowText(hwnd, "Song");
    ShowWindow(hwnd, SW_MINIMIZE);
    WindowTestLog::Pump();
    RECT icon;
    GetWindowRect(hwnd, &icon);
    const std::vector<COLORREF> fresh = TitleBand(icon);
    ShowWindow(hwnd, SW_RESTORE);
    SetWindowText(hwnd, "MIDI Kesmotron - (Untitled)");
    ShowWindow(hwnd, SW_MINIMIZE);
    WindowTestLog::Pump();
    // Shows that the long title really looks different, so the equality at the end can't hold by
    // chance.
    ASSERT_NE(TitleBand(icon), fresh);
    // Changed while still an icon. The whole band must match, so any remnant of the longer,
    // wrapped title would show up.
    SetWindowText(hwnd, "Song");
    WindowTestLog::Pump();
    EXPECT_EQ(TitleBand(icon), fresh);
}

TEST_F(IconTest, AClickOpensTheSystemMenuAboveTheIconAndRestoreRestores)
{
    HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, NoteOpenMenu, HINSTANCE(), GetCurrentTask());
    Click(IconMiddle());
    // Escape is queued behind the click, so the menu's loop finds it and ends within the one Pump.
    m_desktop.Key(m_desktop.ElapsedMs(), VK_ESCAPE, true);
    m_desktop.Key(m_desktop.ElapsedMs(), VK_ESCAPE, false);
    WindowTestLog::Pump();
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(g_openMenu.bottom, m_icon.top) << "the menu rises above the icon";
    EXPECT_EQ(g_openMenu.left, m_icon.left);
    EXPECT_TRUE(IsIconic(m_frame)) << "Escape leaves it an icon";

    Click(IconMiddle());
    // The hook is gone by now; the rectangle noted at the first opening serves again, as the icon
    // hasn't moved.
    Click(POINT { g_openMenu.left + 10, g_openMenu.top + 8 }); // Restore, the first item
    WindowTestLog::Pump();
    EXPECT_FALSE(IsIconic(m_frame));
}

} // namespace
