// "3DFrame": its place snapped to even numbers, its colours by style, its bevel and caption, and the
// library's registration and version.

#include "FadroTestSupport.h"

#include "platform/SystemMetrics.h"
#include "platform/Version.h"

#include <cstring>

using namespace fadro_test;

namespace {

constexpr DWORD kDllFileType = 2;
constexpr DWORD kDosWindows16 = 0x00010001;

// The frames are made on the parent window and judged by their place, their pixels on the screen
// and the values their messages return. CM_SETTEXTCOLOR, CM_SETSHADOWCOLOR and WM_SETFONT return
// the previous value, so sending one also reads what was in force.
class FrameTest : public FadroTest {
protected:
    // GetWindowRect gives screen coordinates. The top-left corner is converted to the parent's
    // client area and the size is added to it, so right and bottom lie one past the frame.
    RECT PlaceOf(HWND hwnd) const
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        POINT p { r.left, r.top };
        ScreenToClient(m_parent, &p);
        return RECT { p.x, p.y, p.x + (r.right - r.left), p.y + (r.bottom - r.top) };
    }

    // The inset leaves out the bevel, whose own highlight or shadow could have the colour being
    // counted.
    int CountInside(HWND hwnd, COLORREF colour, int inset) const
    {
        RECT r;
        GetClientRect(hwnd, &r);
        int n = 0;
        for (int y = inset; y < r.bottom - inset; ++y)
            for (int x = inset; x < r.right - inset; ++x)
                n += Pixel(hwnd, x, y) == colour ? 1 : 0;
        return n;
    }
};

TEST_F(FrameTest, PositionAndSizeAreSnappedToEvenNumbersTowardZero)
{
    struct Case {
        // A RECT used only as four numbers: its right and bottom hold the width and height asked
        // for.
        RECT asked; // x, y, width, height
        RECT placed; // left, top, right, bottom in the parent
    };
    // Size and position are rounded separately: x 7 becomes 6 and width 51 becomes 50, so right is
    // 56. Clearing the lowest bit would turn -3 into -4, but rounding toward zero gives -2. Even
    // numbers stay as they are.
    const Case cases[] = {
        { { 7, 5, 51, 21 }, { 6, 4, 56, 24 } },
        { { -3, -5, 11, 9 }, { -2, -4, 8, 4 } },
        { { 8, 6, 40, 20 }, { 8, 6, 48, 26 } },
    };
    for (const Case& c : cases) {
        HWND frame = Make(kFrameClass, "", FRF_RAISED, c.asked.left, c.asked.top, c.asked.right, c.asked.bottom);
        const RECT placed = PlaceOf(frame);
        EXPECT_EQ(placed.left, c.placed.left);
        EXPECT_EQ(placed.top, c.placed.top);
        EXPECT_EQ(placed.right, c.placed.right);
        EXPECT_EQ(placed.bottom, c.placed.bottom);
        DestroyWindow(frame);
    }
}

TEST_F(FrameTest, PaintsItsBevelInItsOwnColoursOnItsFace)
{
    HWND frame = Make(kFrameClass, "", FRF_RAISED, 10, 10, 40, 20);
    SendMessage(frame, CM_SETHIGHLIGHTCOLOR, 0, RGB(250, 250, 250));
    EXPECT_EQ(SendMessage(frame, CM_SETSHADOWCOLOR, 1, RGB(10, 20, 30)), static_cast<LRESULT>(RGB(128, 128, 128)));
    // The whole frame is repainted here, so the pixel checks don't depend on whether the colour
    // messages redraw it.
    InvalidateRect(frame, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Pixel(frame, 0, 0), RGB(250, 250, 250));
    EXPECT_EQ(Pixel(frame, 39, 0), RGB(10, 20, 30));
    // The second bevel line, one pixel in from the bottom right corner. Together with (1, 1) it
    // shows that the bevel is two pixels wide.
    EXPECT_EQ(Pixel(frame, 38, 18), RGB(10, 20, 30));
    EXPECT_EQ(Pixel(frame, 1, 1), RGB(250, 250, 250));
    EXPECT_EQ(Pixel(frame, 20, 10), GetSysColor(COLOR_BTNFACE));
}

TEST_F(FrameTest, LedStylesGiveColouredTextOnBlack)
{
    struct Case {
        WORD style;
        COLORREF text;
    };
    // With both LED styles set, red wins.
    for (const Case c : { Case { FRS_REDLED, RGB(255, 0, 0) }, Case { FRS_GREENLED, RGB(0, 255, 0) },
             Case { FRS_REDLED | FRS_GREENLED, RGB(255, 0, 0) } }) {
        HWND frame = Make(kFrameClass, "88", c.style | FRS_CENTER, 10, 10, 60, 24);
        EXPECT_EQ(Pixel(frame, 4, 4), RGB(0, 0, 0)) << c.style;
        EXPECT_GT(CountInside(frame, c.text, 3), 0) << c.style;
        // The new colour doesn't matter, as the call is made for the previous one it returns and
        // the frame is destroyed next.
        EXPECT_EQ(SendMessage(frame, CM_SETTEXTCOLOR, 0, 0), static_cast<LRESULT>(c.text));
        DestroyWindow(frame);
    }
}

TEST_F(FrameTest, TheEmbossedCopyIsDrawnOnlyForBlackText)
{
    // FRF_THIN without FRF_RAISED puts a one pixel highlight at the right and bottom. The inset of
    // 2 keeps it out of the count, so white pixels can only come from the caption.
    HWND frame = Make(kFrameClass, "Mixer", FRS_EMBOSS | FRS_CENTER | FRF_THIN, 10, 10, 80, 24);
    EXPECT_GT(CountInside(frame, RGB(255, 255, 255), 2), 0) << "the highlight copy";
    SendMessage(frame, CM_SETTEXTCOLOR, 1, RGB(255, 0, 0));
    Pump();
    EXPECT_EQ(CountInside(frame, RGB(255, 255, 255), 2), 0);
    EXPECT_GT(CountInside(frame, RGB(255, 0, 0), 2), 0);
}

TEST_F(FrameTest, SettingTheTextRepaintsTheCaption)
{
    HWND frame = Make(kFrameClass, "", FRS_CENTER | FRS_OPAQUE, 10, 10, 80, 24);
    // No black without a caption, so the black counted afterwards must be text.
    EXPECT_EQ(CountInside(frame, RGB(0, 0, 0), 3), 0);
    // No Pump follows, so the frame has to repaint within this call and not wait for a paint
    // message from the queue.
    SetWindowText(frame, "Tempo");
    EXPECT_GT(CountInside(frame, RGB(0, 0, 0), 3), 0) << "painted at once";
}

TEST_F(FrameTest, UsesTheDefaultFontUntilGivenOne)
{
    HWND frame = Make(kFrameClass, "", 0, 10, 10, 40, 20);
    EXPECT_EQ(SendMessage(frame, WM_GETFONT, 0, 0), 0);
    // A stock font belongs to the system and needs no deleting.
    HFONT font = GetStockObject(SYSTEM_FONT);
    EXPECT_EQ(SendMessage(frame, WM_SETFONT, static_cast<WORD>(font), 0), 0);
    EXPECT_EQ(SendMessage(frame, WM_GETFONT, 0, 0), static_cast<LRESULT>(font.value));
    // Passing 0 takes the font away again, and the answer is the one held until then.
    EXPECT_EQ(SendMessage(frame, WM_SETFONT, 0, 1), static_cast<LRESULT>(font.value));
}

TEST_F(FrameTest, ClassIsRegisteredGlobalWithItsStyleAndExtraBytes)
{
    HWND frame = Make(kFrameClass, "", 0, 10, 10, 40, 20);
    EXPECT_EQ(GetClassWord(frame, GCW_STYLE), 0x4003);
    EXPECT_EQ(GetClassWord(frame, GCW_CBWNDEXTRA), 2);
    // A class background may be a system colour's index plus one, as 0 would mean no brush.
    EXPECT_EQ(GetClassWord(frame, GCW_HBRBACKGROUND), COLOR_BTNFACE + 1);
}

TEST_F(FrameTest, VersionResourceCarriesTheLibrarysVersion)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize("FADRO.DLL", &handle);
    ASSERT_GT(size, 0u);
    // The pointers VerQueryValue gives lead into this buffer, so it must live and stay unchanged
    // until the last string is compared.
    std::vector<uint8_t> record(size);
    ASSERT_TRUE(GetFileVersionInfo("FADRO.DLL", handle, size, record.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(record.data(), "\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // The high word is 1 and the low word is 0x10, which is 16. This is the 1.16 of the
    // FileVersion string below, and the two must be changed together.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010010u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010010u);
    EXPECT_EQ(fixed->dwFileType, kDllFileType);
    EXPECT_EQ(fixed->dwFileOS, kDosWindows16);
    const std::pair<const char*, const char*> strings[] = {
        { "FileDescription", "Quorvan Custom Control Library" },
        { "FileVersion", "1.16" },
        { "InternalName", "FADRO" },
        { "OriginalFilename", "FADRO.DLL" },
    };
    for (const auto& [key, expected] : strings) {
        const std::string path = std::string("\\StringFileInfo\\040904E4\\") + key;
        // Stops at a missing key, because value would still point at the result of the previous
        // query.
        ASSERT_TRUE(VerQueryValue(record.data(), path.c_str(), &value, &length)) << key;
        EXPECT_STREQ(static_cast<const char*>(value), expected);
    }
}

} // namespace
