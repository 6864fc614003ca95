// The framework's painting helpers and the help path.

#include "RackTestSupport.h"
#include "platform/Bitmaps.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/testing/TestDesktop.h"
#include "rack/BitmapHelpers.h"
#include "rack/HelpPath.h"

#include <gtest/gtest.h>

#include <string>

using namespace rack::testing;

namespace {

// Checks the drawing helpers by their pixels: the halftone brush, the recolouring of light grey to
// the current button face, and the embossed copy of a bitmap. The colour tests share a tiny grey
// bitmap with one blue dot, read back through PixelOf, and SetFace changes the system colour to
// force the recolouring. The last test derives the help file's path from the module's name and
// follows the lifetime of HelpPath::Current.
constexpr COLORREF kLightGrey = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class PaintingHelpersTest : public ::testing::Test {
protected:
    // A 4x4 colour bitmap of light grey with a blue pixel at (1, 1).
    HBITMAP GreyWithBlueDot()
    {
        HDC screen = GetDC(HWND());
        // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and
        // would yield a monochrome one here.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                SetPixel(dc, x, y, x == 1 && y == 1 ? kBlue : kLightGrey);
        // A bitmap can be selected into one DC at a time, so it is released here for the helpers
        // and PixelOf to select it again.
        SelectObject(dc, old);
        DeleteDC(dc);
        ReleaseDC(HWND(), screen);
        return bitmap;
    }

    COLORREF PixelOf(HBITMAP bitmap, int x, int y)
    {
        HDC dc = CreateCompatibleDC(HDC());
        HGDIOBJ old = SelectObject(dc, bitmap);
        COLORREF pixel = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteDC(dc);
        return pixel;
    }

    void SetFace(COLORREF colour)
    {
        int index = COLOR_BTNFACE;
        SetSysColors(1, &index, &colour);
    }

    platform::testing::TestDesktop m_desktop;
};

TEST_F(PaintingHelpersTest, TheHalftoneBrushIsMadeOnceWithItsPattern)
{
    HBRUSH brush = CreateHalftoneBrush();
    ASSERT_TRUE(brush);
    // The second call returns the same handle. The brush is shared, which is why this test does
    // not delete it.
    EXPECT_EQ(CreateHalftoneBrush(), brush);
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP surface = CreateBitmap(8, 8, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(dc, surface);
    RECT all { 0, 0, 8, 8 };
    FillRect(dc, &all, brush);
    // One byte for each row, the high bit leftmost: 0x88 sets x 0 and 4, 0x22 sets x 2 and 6. At x
    // 4 of row 0, 0x88 >> 3 is 0x11, whose low bit is 1, so white is expected.
    const BYTE rows[] = { 0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00 };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(GetPixel(dc, x, y) == RGB(255, 255, 255), ((rows[y] >> (7 - x)) & 1) != 0) << x << "," << y;
    SelectObject(dc, old);
    DeleteObject(surface);
    DeleteDC(dc);
}

TEST_F(PaintingHelpersTest, TheFaceIsFixedOnlyWhenItIsNotLightGrey)
{
    HBITMAP bitmap = GreyWithBlueDot();
    // The face still has its default light grey here, so the first call must change nothing; the
    // second follows a real change of colour.
    FixBitmapFace(bitmap);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), kLightGrey);
    SetFace(RGB(200, 180, 150));
    FixBitmapFace(bitmap);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), RGB(200, 180, 150));
    EXPECT_EQ(PixelOf(bitmap, 1, 1), kBlue);
    DeleteObject(bitmap);
}

TEST_F(PaintingHelpersTest, MonochromeBitmapsAreLeftAlone)
{
    // With a face other than light grey, FixBitmapFace has a reason to recolour, so the bitmap's
    // single colour plane is what must stop it.
    SetFace(RGB(200, 180, 150));
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, nullptr);
    FixBitmapFace(mono);
    EXPECT_FALSE(MakeEmbossedBitmap(mono));
    DeleteObject(mono);
}

TEST_F(PaintingHelpersTest, AnEmbossedCopyHasTheShapeInShadowWithItsHighlightBelowRight)
{
    HBITMAP bitmap = GreyWithBlueDot();
    HBITMAP embossed = MakeEmbossedBitmap(bitmap);
    ASSERT_TRUE(embossed);
    EXPECT_EQ(PixelOf(embossed, 0, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelOf(embossed, 1, 1), GetSysColor(COLOR_BTNSHADOW));
    // The highlight is the shape moved by one pixel right and down: the dot at (1, 1) leaves its
    // shadow there and its highlight at (2, 2).
    EXPECT_EQ(PixelOf(embossed, 2, 2), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelOf(bitmap, 1, 1), kBlue) << "the original stays";
    DeleteObject(embossed);
    DeleteObject(bitmap);
}

TEST_F(PaintingHelpersTest, TheHelpPathIsTheModulesNameEndingInHlp)
{
    HINSTANCE module = LoadRackTestModule();
    ASSERT_TRUE(module);
    char name[147];
    GetModuleFileName(module, name, sizeof name);
    std::string expected = name;
    // Cuts behind the last dot, so dots in directory names do no harm: "C:\A.B\RACK.EXE" gives
    // "C:\A.B\RACK.hlp".
    expected = expected.substr(0, expected.rfind('.') + 1) + "hlp";
    {
        // The inner block ends the object's life early, to show that Current points to it while it
        // exists and is null afterwards.
        HelpPath help(module);
        EXPECT_EQ(std::string(help.Path()), expected);
        EXPECT_EQ(HelpPath::Current(), &help);
    }
    EXPECT_EQ(HelpPath::Current(), nullptr);
}

} // namespace
