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
#include <cstring>

using namespace platform::testing;
using ::testing::Contains;
using ::testing::Not;

namespace {

RECT g_openMenu {};

// Notes where the open pop-up lies.
LRESULT NoteOpenMenu(int code, WPARAM, LPARAM)
{
    if (code == MSGF_MENU)
        if (HWND popup = FindWindow("#32768", nullptr))
            GetWindowRect(popup, &g_openMenu);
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
        GetWindowRect(m_frame, &m_icon);
    }

    POINT IconMiddle() const { return POINT { (m_icon.left + m_icon.right) / 2, (m_icon.top + m_icon.bottom) / 2 }; }

    void Click(POINT at)
    {
        m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, true, at);
        m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, false, at);
    }

    // The pixels of the desktop where the icon's title was.
    static int TitlePixelsUnlike(const RECT& icon, COLORREF background)
    {
        HDC screen = GetDC(HWND());
        int unlike = 0;
        for (int y = icon.bottom; y < icon.bottom + 2 + GetSystemMetrics(SM_CYMENU); ++y)
            for (int x = icon.left - 20; x < icon.right + 20; ++x)
                unlike += GetPixel(screen, x, y) != background ? 1 : 0;
        ReleaseDC(HWND(), screen);
        return unlike;
    }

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
    ShowWindow(m_frame, SW_RESTORE);
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), Contains("child WM_PAINT")) << "restored, it shows again";
}

TEST_F(IconTest, ADoubleClickRestoresAndTheTitleLeavesTheDesktop)
{
    const COLORREF background = GetSysColor(COLOR_BACKGROUND);
    ASSERT_GT(TitlePixelsUnlike(m_icon, background), 0) << "the title shows below the icon";
    Click(IconMiddle());
    Click(IconMiddle());
    WindowTestLog::Pump();
    EXPECT_FALSE(IsIconic(m_frame));
    EXPECT_FALSE(FindWindow("#32768", nullptr)) << "the menu the first click opened is gone";
    EXPECT_EQ(TitlePixelsUnlike(m_icon, background), 0);
}

TEST_F(IconTest, ALongTitleStaysWholeOnTheScreenAndLeavesWithTheIcon)
{
    ShowWindow(m_frame, SW_RESTORE); // its icon's place and title are this one's
    const char* title = "Kesmotron - (Untitled) with a long name";
    HWND hwnd = m_log.Create(title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 40, 30, 340, 230 });
    SetWindowText(hwnd, title);
    ShowWindow(hwnd, SW_MINIMIZE);
    WindowTestLog::Pump();
    RECT icon;
    GetWindowRect(hwnd, &icon);
    ASSERT_LT(icon.left, 100) << "an icon near the screen's left edge";
    HDC screen = GetDC(HWND());
    const int textWidth = LOWORD(GetTextExtent(screen, title, static_cast<int>(std::strlen(title))));
    ASSERT_GT(textWidth, 2 * (icon.left + GetSystemMetrics(SM_CXICON))) << "wide enough to pass the edge";
    // The span of the title's pixels across the band below the icon.
    auto titleSpan = [&] {
        const COLORREF background = GetSysColor(COLOR_BACKGROUND);
        int first = -1, last = -1;
        for (int y = icon.bottom; y < icon.bottom + 2 + GetSystemMetrics(SM_CYMENU); ++y)
            for (int x = 0; x < GetSystemMetrics(SM_CXSCREEN); ++x)
                if (GetPixel(screen, x, y) != background) {
                    first = first < 0 ? x : std::min(first, x);
                    last = std::max(last, x);
                }
        return first < 0 ? 0 : last - first + 1;
    };
    EXPECT_GE(titleSpan(), textWidth - 2) << "the whole title shows";
    ShowWindow(hwnd, SW_RESTORE);
    WindowTestLog::Pump();
    EXPECT_EQ(titleSpan(), 0) << "restored, none of the title is left on the desktop";
    ReleaseDC(HWND(), screen);
}

TEST_F(IconTest, AClickOpensTheSystemMenuAboveTheIconAndRestoreRestores)
{
    HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, NoteOpenMenu, HINSTANCE(), GetCurrentTask());
    Click(IconMiddle());
    m_desktop.Key(m_desktop.ElapsedMs(), VK_ESCAPE, true);
    m_desktop.Key(m_desktop.ElapsedMs(), VK_ESCAPE, false);
    WindowTestLog::Pump();
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(g_openMenu.bottom, m_icon.top) << "the menu rises above the icon";
    EXPECT_EQ(g_openMenu.left, m_icon.left);
    EXPECT_TRUE(IsIconic(m_frame)) << "Escape leaves it an icon";

    Click(IconMiddle());
    Click(POINT { g_openMenu.left + 10, g_openMenu.top + 8 }); // Restore, the first item
    WindowTestLog::Pump();
    EXPECT_FALSE(IsIconic(m_frame));
}

} // namespace
