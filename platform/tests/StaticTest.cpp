// Statics: texts drawn with what the parent's WM_CTLCOLOR leaves in the DC, icons set by the
// program, and filled rectangles.

#include "DialogTestSupport.h"
#include "platform/Bitmaps.h"
#include "platform/Gdi.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::testing;

namespace {

constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// What ColouringProc hands out and what it was asked, shared with the test through g_colours.
struct ColourLog {
    HBRUSH brush;
    std::vector<std::pair<WORD, WORD>> asked; // control, kind
};
// The dialog procedure has no parameter for the test's own data, so it finds the log here. Set
// from SetUp to TearDown.
ColourLog* g_colours = nullptr;

// Plays the parent that chooses its controls' colours. It logs the requests for all kinds of
// control but answers those of statics alone; FALSE leaves the others to the default handling.
BOOL ColouringProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_CTLCOLOR)
        return msg == WM_INITDIALOG;
    g_colours->asked.emplace_back(LOWORD(static_cast<uint64_t>(lParam)), HIWORD(static_cast<uint64_t>(lParam)));
    if (HIWORD(static_cast<uint64_t>(lParam)) != CTLCOLOR_STATIC)
        return FALSE;
    HDC dc = HDC(wParam);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kGreen);
    // The brush handle is itself the answer: a nonzero result tells the control which brush to
    // paint its background with.
    return g_colours->brush.value;
}

class StaticTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module);
        m_colours.brush = CreateSolidBrush(kYellow);
        // Set before the dialog is created, because its procedure reads g_colours as soon as a
        // control asks for its colours.
        g_colours = &m_colours;
        m_parent = CreateDialog(m_module, "EMPTY", HWND(), &ColouringProc);
        ASSERT_TRUE(m_parent);
        ShowWindow(m_parent, SW_SHOWNORMAL);
    }
    void TearDown() override
    {
        // The window goes first, since its procedure uses both the brush and g_colours.
        DestroyWindow(m_parent);
        DeleteObject(m_colours.brush);
        g_colours = nullptr;
    }

    HWND Make(DWORD style, LPCSTR text)
    {
        return CreateWindow("STATIC", text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 30, m_parent, HMENU(825),
            HINSTANCE(), nullptr);
    }

    // How many pixels of the control have a colour.
    static int Count(HWND control, COLORREF colour)
    {
        // Reads back what is on the screen, so a test must force painting with UpdateWindow first.
        // A static from Make has 100 * 30 = 3000 pixels unless it resizes itself.
        HDC dc = GetDC(control);
        RECT client;
        GetClientRect(control, &client);
        int count = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                count += GetPixel(dc, x, y) == colour;
        ReleaseDC(control, dc);
        return count;
    }

    // Declared first, so it exists before the dialogs' module is fetched and outlives the other
    // members.
    TestDesktop m_desktop;
    HINSTANCE m_module = TestDialogs();
    ColourLog m_colours;
    HWND m_parent;
};

TEST_F(StaticTest, ATextIsDrawnWithTheParentsBrushAndTheColoursItLeftInTheDc)
{
    HWND label = Make(SS_LEFT, "&Name:");
    UpdateWindow(m_parent);
    ASSERT_FALSE(m_colours.asked.empty());
    EXPECT_EQ(m_colours.asked.back(), std::make_pair(label.value, CTLCOLOR_STATIC));
    EXPECT_GT(Count(label, kGreen), 10) << "the text in the parent's colour";
    EXPECT_GT(Count(label, kYellow), 1000) << "on the parent's brush";
    EXPECT_EQ(Count(label, GetSysColor(COLOR_WINDOW)), 0) << "the transparent mode paints no text background";
}

TEST_F(StaticTest, SetTextRepaintsAndTheStaticAnswersAsAStatic)
{
    // With no text no green may appear, so the green counted later can come only from
    // SetWindowText.
    HWND label = Make(SS_CENTER, "");
    UpdateWindow(m_parent);
    EXPECT_EQ(Count(label, kGreen), 0);
    SetWindowText(label, "Playlist:");
    UpdateWindow(label);
    EXPECT_GT(Count(label, kGreen), 10);
    EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    EXPECT_EQ(SendMessage(label, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    EXPECT_EQ(SendMessage(label, WM_GETFONT, 0, 0), 0) << "the system font";
}

TEST_F(StaticTest, AnIconIsSetAndDrawn)
{
    HWND picture = Make(SS_ICON, "");
    HICON on = LoadIcon(HINSTANCE(), IDI_EXCLAMATION);
    HICON off = LoadIcon(HINSTANCE(), IDI_HAND);
    // 0 means there was no icon before; the next call gets this one back.
    EXPECT_EQ(SendMessage(picture, STM_SETICON, on.value, 0), 0);
    EXPECT_EQ(SendMessage(picture, STM_SETICON, off.value, 0), on.value) << "the previous icon comes back";
    EXPECT_EQ(SendMessage(picture, STM_GETICON, 0, 0), off.value);
    UpdateWindow(m_parent);
    EXPECT_GT(Count(picture, RGB(255, 0, 0)), 50) << "the stop sign's red";
}

TEST_F(StaticTest, AnIconNamedInTheTextIsLoadedAndSizedToTheIcon)
{
    // The number takes the place of the text and names an icon. The control is made 100 by 30, so
    // matching the icon metrics shows that it resized itself.
    HWND picture = Make(SS_ICON, MAKEINTRESOURCE(32515));
    EXPECT_NE(SendMessage(picture, STM_GETICON, 0, 0), 0);
    RECT client;
    GetClientRect(picture, &client);
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYICON));
}

TEST_F(StaticTest, RectanglesAndFramesTakeTheirSystemColours)
{
    HWND black = Make(SS_BLACKRECT, "");
    UpdateWindow(m_parent);
    EXPECT_EQ(Count(black, GetSysColor(COLOR_WINDOWFRAME)), 100 * 30);
    // The frame is made at the same place, so the filled rectangle must be gone before pixels are
    // counted again.
    DestroyWindow(black);
    HWND frame = Make(SS_BLACKFRAME, "");
    UpdateWindow(m_parent);
    // Top and bottom rows have 100 pixels each, and the two sides add 30 - 2 = 28 each without the
    // corners: 256 in all.
    EXPECT_EQ(Count(frame, GetSysColor(COLOR_WINDOWFRAME)), 2 * 100 + 2 * 28) << "a frame leaves its inside alone";
}

} // namespace
