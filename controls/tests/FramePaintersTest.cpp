// The bevel painters: the pixel sets of each form, the outline rules and the shade pattern.

#include "FadroTestSupport.h"
#include "GdiCanvas.h"

#include "platform/SystemMetrics.h"

using namespace fadro_test;

namespace {

// Ground colour that none of the painters is asked to draw with, so a pixel still showing it was
// not touched.
constexpr COLORREF kBack = RGB(1, 2, 3);

// A memory DC over a fresh bitmap, read back as 'H' highlight, 'S' shadow, '.' untouched, '?' other.
class Canvas : public gdi_test::GdiCanvas {
public:
    Canvas(int w, int h)
        : GdiCanvas(w, h, kBack)
        , m_w(w)
        , m_h(h)
    {
    }
    // The light colour is compared first, so equal light and dark colours would all read as 'H'.
    // Each row ends in a line break, which makes a failed comparison print as two pictures.
    std::string Picture(COLORREF light, COLORREF dark) const
    {
        std::string out;
        for (int y = 0; y < m_h; ++y) {
            for (int x = 0; x < m_w; ++x) {
                const COLORREF c = At(x, y);
                out += c == light ? 'H' : c == dark ? 'S' : c == kBack ? '.' : '?';
            }
            out += '\n';
        }
        return out;
    }

private:
    int m_w;
    int m_h;
};

// A bevel two pixels wide. Where a light and a dark side meet, at the top right and bottom left,
// the dark side takes the corner, which gives the stepped diagonal.
const char kRaisedTenByTen[] = "HHHHHHHHHS\n"
                               "HHHHHHHHSS\n"
                               "HH......SS\n"
                               "HH......SS\n"
                               "HH......SS\n"
                               "HH......SS\n"
                               "HH......SS\n"
                               "HH......SS\n"
                               "HSSSSSSSSS\n"
                               "SSSSSSSSSS\n";

// FRAMEPAINT works on a window and is read back from the screen, while FRAMEDRAW and FRAMEDRAWEXT
// draw on a Canvas in memory. Both ways end in a text picture of one letter per pixel, so the same
// expected picture can serve more than one painter.
class FramePaintersTest : public FadroTest {
protected:
    // FRAMEPAINT on a window of the size, read back from the screen as a picture.
    std::string PaintWindow(int w, int h, WORD flags)
    {
        // Make pumps the queue, so the window's own background is painted before the fill below.
        // There must be no Pump between the painting and the reading, as a repaint could wipe out
        // the bevel.
        HWND hwnd = Make("FadroTestParent", "", 0, 20, 20, w, h, 90);
        HDC dc = GetDC(hwnd);
        HBRUSH brush = CreateSolidBrush(kBack);
        const RECT all { 0, 0, w, h };
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        EXPECT_NE(FRAMEPAINT(hwnd, dc, flags), 0);
        ReleaseDC(hwnd, dc);
        std::string out;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const COLORREF c = Pixel(hwnd, x, y);
                out += c == GetSysColor(COLOR_BTNHIGHLIGHT) ? 'H'
                    : c == GetSysColor(COLOR_BTNSHADOW)     ? 'S'
                    : c == kBack                            ? '.'
                                                            : '?';
            }
            out += '\n';
        }
        DestroyWindow(hwnd);
        return out;
    }
};

TEST_F(FramePaintersTest, FramePaintRaisedTenByTenColoursTheBevelWithTheCornersInShadow)
{
    EXPECT_EQ(PaintWindow(10, 10, FRF_RAISED), kRaisedTenByTen);
}

TEST_F(FramePaintersTest, FramePaintDoubleDrawsTheInnerBevelTheOtherWayRound)
{
    // The inner line has its shadow at the top and left and its highlight at the bottom and right.
    // Its shared corners go to the highlight, so it's the bottom and right colour that takes them,
    // whichever that is.
    EXPECT_EQ(PaintWindow(6, 6, FRF_RAISED | FRF_THIN | FRF_DOUBLE),
        "HHHHHS\n"
        "HSSSHS\n"
        "HS..HS\n"
        "HS..HS\n"
        "HHHHHS\n"
        "SSSSSS\n");
}

TEST_F(FramePaintersTest, FramePaintWithTheSkipBitKeepsTheInsetButDrawsNoOutline)
{
    // Without FRF_RAISED the bevel is sunken, with its shadow at the top and left. It lies on
    // pixels 1 to 4, leaving the outline's place at 0 and 5 empty.
    const std::string picture = PaintWindow(6, 6, 0x1000 | FRF_OUTLINE | FRF_THIN);
    EXPECT_EQ(picture,
        "......\n"
        ".SSSH.\n"
        ".S..H.\n"
        ".S..H.\n"
        ".HHHH.\n"
        "......\n");
    // The bit 0x0100 has the same effect as 0x1000.
    EXPECT_EQ(PaintWindow(6, 6, 0x0100 | FRF_OUTLINE | FRF_THIN), picture);
}

TEST_F(FramePaintersTest, FrameDrawTakesTheLastPixelColumnAndRow)
{
    HPEN light = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HPEN dark = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    Canvas same(10, 10);
    // This rectangle names the last pixel itself, so 0 to 9 covers ten columns, where GDI's own
    // rectangles would end at 10.
    const RECT inclusive { 0, 0, 9, 9 };
    // FRF_DOUBLE and FRF_OUTLINE change nothing here, and the light pen goes to the top and left
    // without FRF_RAISED.
    FRAMEDRAW(same.Dc(), &inclusive, light, dark, FRF_DOUBLE | FRF_OUTLINE);
    EXPECT_EQ(same.Picture(RGB(255, 255, 255), RGB(128, 128, 128)), kRaisedTenByTen);

    Canvas further(11, 11);
    const RECT wider { 0, 0, 10, 10 };
    FRAMEDRAW(further.Dc(), &wider, light, dark, FRF_THIN);
    EXPECT_EQ(further.At(10, 10), RGB(128, 128, 128));
    EXPECT_EQ(further.At(9, 0), RGB(255, 255, 255));
    EXPECT_EQ(further.At(10, 0), RGB(128, 128, 128));
    DeleteObject(light);
    DeleteObject(dark);
}

TEST_F(FramePaintersTest, FrameDrawExtDrawsTheOutlineAndTheThirdLine)
{
    Canvas canvas(8, 8);
    const RECT r { 0, 0, 8, 8 };
    // Unlike in FRAMEPAINT, 0x1000 doesn't hold back the outline. The outline leaves 8 - 2 = 6
    // pixels, which three bevel lines from each side fill completely. Here the rectangle's right
    // and bottom lie one past the last pixel.
    FRAMEDRAWEXT(canvas.Dc(), 0x1000 | FRF_OUTLINE | FRF_RAISED, RGB(255, 255, 255), RGB(128, 128, 128), 1, &r);
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0)) << "the outline, in the DC's pen";
    EXPECT_EQ(canvas.Picture(RGB(255, 255, 255), RGB(128, 128, 128)),
        "????????\n"
        "?HHHHHS?\n"
        "?HHHHSS?\n"
        "?HHHSSS?\n"
        "?HHSSSS?\n"
        "?HSSSSS?\n"
        "?SSSSSS?\n"
        "????????\n");
}

TEST_F(FramePaintersTest, ThinWithoutTheOuterLineDrawsNothing)
{
    Canvas canvas(6, 6);
    const RECT r { 0, 0, 6, 6 };
    FRAMEDRAWEXT(canvas.Dc(), FRF_THIN | FRF_NOOUTER, RGB(255, 255, 255), RGB(128, 128, 128), 0, &r);
    // With both colours given as black, drawn pixels would show as 'H' or '?', so a picture of
    // dots proves that nothing was drawn.
    EXPECT_EQ(canvas.Picture(0, 0), "......\n......\n......\n......\n......\n......\n");
}

TEST_F(FramePaintersTest, OnlyExactlyTheShadeColourAsTheDarkSideSelectsThePattern)
{
    const RECT r { 0, 0, 16, 16 };
    Canvas shaded(16, 16);
    // The pattern repeats every 8 pixels from the DC's origin, so column 15 must show column 7 of
    // the picture.
    FRAMEDRAWEXT(shaded.Dc(), FRF_RAISED, RGB(255, 255, 255), CLR_SHADEPATTERN, 0, &r);
    // The dark sides repeat DK_SHAD, its bits in the DC's text and background colours.
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(shaded.At(15, y), PicturePixel("DK_SHAD", 15 % 8, y % 8)) << y;
    EXPECT_EQ(shaded.At(0, 0), RGB(255, 255, 255));

    Canvas solid(16, 16);
    // A colour other than the exact constant is drawn solid, as given.
    FRAMEDRAWEXT(solid.Dc(), FRF_RAISED, RGB(255, 255, 255), 0x00404041, 0, &r);
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(solid.At(15, y), 0x00404041u) << y;

    Canvas lightShade(16, 16);
    // On the light side the constant is an ordinary colour. The loop stops before x = 15 because
    // that corner belongs to the dark side.
    FRAMEDRAWEXT(lightShade.Dc(), FRF_RAISED, CLR_SHADEPATTERN, RGB(128, 128, 128), 0, &r);
    for (int x = 0; x < 15; ++x)
        EXPECT_EQ(lightShade.At(x, 0), CLR_SHADEPATTERN) << x;
}

TEST_F(FramePaintersTest, FrameColorTellsAColourDisplay)
{
    EXPECT_EQ(FRAMECOLOR(), 1);
}

class MonochromeFramePaintersTest : public FadroTest {
protected:
    // The screen depth has to go through the base constructor, because the desktop is built there,
    // before SetUp loads the library.
    MonochromeFramePaintersTest()
        : FadroTest(platform::testing::TestDesktopOptions { .screenBitsPixel = 1 })
    {
    }
};

TEST_F(MonochromeFramePaintersTest, FrameColorTellsAMonochromeDisplay)
{
    EXPECT_EQ(FRAMECOLOR(), 0);
}

} // namespace
