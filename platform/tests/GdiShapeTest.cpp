// Lines, rectangles, ellipses, polygons and pixels: which pixels each one touches.

#include "GdiCanvas.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

using gdi_test::GdiCanvas;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Each test draws on its own desktop. Canvases are locals of the test body, so they are gone
// before the desktop is.
class GdiShapeTest : public ::testing::Test {
protected:
    platform::testing::TestDesktop m_desktop;
};

struct LineCase {
    POINT from;
    POINT to;
};

TEST_F(GdiShapeTest, LinesDrawTheirStartAndLeaveOutTheirEnd)
{
    // The cases run right, left, down, along both diagonals and along a shallow slope, so both
    // directions and both major axes are covered.
    const LineCase cases[] = { { { 1, 1 }, { 6, 1 } }, { { 6, 2 }, { 1, 2 } }, { { 3, 0 }, { 3, 6 } },
        { { 0, 0 }, { 6, 6 } }, { { 6, 0 }, { 0, 6 } }, { { 1, 5 }, { 7, 2 } } };
    for (const LineCase& c : cases) {
        // A new canvas for each case keeps the pixel count below limited to one line.
        GdiCanvas canvas(8, 8);
        MoveTo(canvas.Dc(), c.from.x, c.from.y);
        LineTo(canvas.Dc(), c.to.x, c.to.y);
        EXPECT_EQ(canvas.At(c.from.x, c.from.y), 0u);
        EXPECT_EQ(canvas.At(c.to.x, c.to.y), kWhite);
        // The longer of the two distances sets the number of pixels. From 1,5 to 7,2 it is 6
        // across against 3 down, so 6 pixels are drawn.
        const int steps = std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y));
        EXPECT_EQ(canvas.Count(0), steps) << "one pixel per step";
        // The position moves to the end point even though that pixel is not drawn. A following
        // LineTo would start by drawing it.
        EXPECT_EQ(GetCurrentPosition(canvas.Dc()), MAKELONG(c.to.x, c.to.y));
    }
}

TEST_F(GdiShapeTest, MoveToReturnsThePreviousPositionPacked)
{
    GdiCanvas canvas(4, 4);
    MoveTo(canvas.Dc(), 3, 2);
    // The old x is in the low word and the old y in the high word. MoveToEx below reports the same
    // through a POINT.
    EXPECT_EQ(MoveTo(canvas.Dc(), 1, 1), MAKELONG(3, 2));
    POINT old;
    EXPECT_TRUE(MoveToEx(canvas.Dc(), 0, 0, &old));
    EXPECT_EQ(old.x, 1);
    EXPECT_EQ(old.y, 1);
}

TEST_F(GdiShapeTest, RectangleOutlinesWithThePenAndFillsWithTheBrushExcludingRightAndBottom)
{
    GdiCanvas canvas(8, 7);
    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(canvas.Dc(), brush);
    // The right and bottom edges are exclusive, so the outline runs from 1,1 to 5,4. Inside it lie
    // 3 by 2 pixels for the brush.
    Rectangle(canvas.Dc(), 1, 1, 6, 5);
    EXPECT_EQ(canvas.Picture(0),
        "........\n"
        ".#####..\n"
        ".#...#..\n"
        ".#...#..\n"
        ".#####..\n"
        "........\n"
        "........\n");
    EXPECT_EQ(canvas.Count(kRed), 3 * 2);
    // The brush must leave the DC before it can be deleted.
    SelectObject(canvas.Dc(), old);
    DeleteObject(brush);
}

TEST_F(GdiShapeTest, RectangleWithoutAPenIsOnePixelSmaller)
{
    GdiCanvas canvas(6, 6);
    SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.Dc(), GetStockObject(BLACK_BRUSH));
    // Without a pen the brush fills only the part inside the missing outline's right and bottom
    // edges: columns and rows 1 to 3, where a pen would have reached 4.
    Rectangle(canvas.Dc(), 1, 1, 5, 5);
    EXPECT_EQ(canvas.Picture(0),
        "......\n"
        ".###..\n"
        ".###..\n"
        ".###..\n"
        "......\n"
        "......\n");
}

TEST_F(GdiShapeTest, WidePenOutlinesInsideTheRectangle)
{
    GdiCanvas canvas(8, 8);
    HPEN pen = CreatePen(PS_SOLID, 2, kBlue);
    SelectObject(canvas.Dc(), pen);
    SelectObject(canvas.Dc(), GetStockObject(NULL_BRUSH));
    // The outline grows inwards and stays within pixels 1 to 6. Two pixels on each side leave a
    // 2x2 hole, which the null brush does not paint.
    Rectangle(canvas.Dc(), 1, 1, 7, 7);
    EXPECT_EQ(canvas.Picture(kBlue),
        "........\n"
        ".######.\n"
        ".######.\n"
        ".##..##.\n"
        ".##..##.\n"
        ".######.\n"
        ".######.\n"
        "........\n");
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(GdiShapeTest, FillRectFrameRectAndInvertRectExcludeRightAndBottom)
{
    GdiCanvas canvas(6, 6);
    const RECT r { 1, 1, 5, 4 };
    FillRect(canvas.Dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.Picture(0),
        "......\n"
        ".####.\n"
        ".####.\n"
        ".####.\n"
        "......\n"
        "......\n");
    // Inverting turns the black area back to white, so the frame that follows is drawn on a clean
    // canvas.
    InvertRect(canvas.Dc(), &r);
    EXPECT_EQ(canvas.Count(0), 0);
    HBRUSH red = CreateSolidBrush(kRed);
    // FrameRect draws with a brush instead of a pen, and its border is one pixel wide.
    FrameRect(canvas.Dc(), &r, red);
    EXPECT_EQ(canvas.Picture(kRed),
        "......\n"
        ".####.\n"
        ".#..#.\n"
        ".####.\n"
        "......\n"
        "......\n");
    DeleteObject(red);
}

TEST_F(GdiShapeTest, FocusRectangleDrawnTwiceRestoresThePixelsAndLeavesTheInside)
{
    GdiCanvas canvas(10, 10, kRed);
    const RECT r { 1, 1, 9, 8 };
    DrawFocusRect(canvas.Dc(), &r);
    // The canvas has 100 pixels, all red at first, so those no longer red are the ones the focus
    // rectangle changed.
    const int changed = 100 - canvas.Count(kRed);
    EXPECT_GT(changed, 0);
    // The rectangle is 8 wide and 7 high. Its frame has two rows of 8 and two columns of 5 more,
    // 26 pixels, and a dotted frame must change fewer.
    EXPECT_LT(changed, 2 * 8 + 2 * 5) << "dotted: not every frame pixel";
    for (int y = 2; y < 7; ++y)
        for (int x = 2; x < 8; ++x)
            EXPECT_EQ(canvas.At(x, y), kRed);
    EXPECT_EQ(canvas.At(9, 1), kRed);
    // The frame is combined with the screen by xor, so a second identical call undoes the first.
    // The rectangle must be the same both times.
    DrawFocusRect(canvas.Dc(), &r);
    EXPECT_EQ(canvas.Count(kRed), 100);
}

TEST_F(GdiShapeTest, EllipseStaysInsideItsBoxAndIsSymmetric)
{
    GdiCanvas canvas(12, 10);
    SelectObject(canvas.Dc(), GetStockObject(BLACK_BRUSH));
    Ellipse(canvas.Dc(), 1, 1, 11, 9);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            if (x < 1 || x >= 11 || y < 1 || y >= 9) {
                EXPECT_EQ(canvas.At(x, y), kWhite) << x << "," << y;
            }
            // The box covers columns 1 to 10 and rows 1 to 8. Mirror partners therefore add up to
            // 11 across and 9 down.
            EXPECT_EQ(canvas.At(x, y), canvas.At(11 - x, y)) << "mirror in x at " << x << "," << y;
            EXPECT_EQ(canvas.At(x, y), canvas.At(x, 9 - y)) << "mirror in y at " << x << "," << y;
        }
    EXPECT_EQ(canvas.At(6, 1), 0u) << "touches the top";
    EXPECT_EQ(canvas.At(1, 5), 0u) << "touches the left";
    EXPECT_EQ(canvas.At(1, 1), kWhite) << "not the corner";
}

TEST_F(GdiShapeTest, PolygonFillsInsideAndOutlinesEveryVertex)
{
    GdiCanvas canvas(8, 8);
    HBRUSH brush = CreateSolidBrush(kRed);
    SelectObject(canvas.Dc(), brush);
    const POINT square[4] = { { 1, 1 }, { 6, 1 }, { 6, 6 }, { 1, 6 } };
    // Polygon closes the figure itself. Unlike Rectangle it draws the vertices at 6, so the
    // outline is 6x6 and leaves 4x4 = 16 pixels for the brush.
    Polygon(canvas.Dc(), square, 4);
    EXPECT_EQ(canvas.Picture(0),
        "........\n"
        ".######.\n"
        ".#....#.\n"
        ".#....#.\n"
        ".#....#.\n"
        ".#....#.\n"
        ".######.\n"
        "........\n");
    EXPECT_EQ(canvas.Count(kRed), 16);
    SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST_F(GdiShapeTest, PolylineLeavesOutOnlyTheLastPoint)
{
    GdiCanvas canvas(6, 6);
    const POINT points[3] = { { 1, 1 }, { 4, 1 }, { 4, 4 } };
    // The first segment stops before 4,1 and the second one starts there, so the corner is drawn
    // without a gap. Nothing draws the final 4,4.
    Polyline(canvas.Dc(), points, 3);
    EXPECT_EQ(canvas.Picture(0),
        "......\n"
        ".####.\n"
        "....#.\n"
        "....#.\n"
        "......\n"
        "......\n");
}

TEST_F(GdiShapeTest, DottedPenLeavesGapsFilledWithTheBackgroundWhenOpaque)
{
    // Row 0 is for the transparent line and row 1 for the opaque one, so a single canvas shows
    // both.
    GdiCanvas canvas(20, 2, kRed);
    HPEN pen = CreatePen(PS_DOT, 1, 0);
    SelectObject(canvas.Dc(), pen);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    MoveTo(canvas.Dc(), 0, 0);
    LineTo(canvas.Dc(), 20, 0);
    const int dots = canvas.Count(0);
    EXPECT_GT(dots, 0);
    // The 40 pixels include the whole of row 1, which is still red at this point.
    EXPECT_EQ(canvas.Count(kRed), 40 - dots) << "gaps untouched when transparent";
    SetBkMode(canvas.Dc(), OPAQUE);
    SetBkColor(canvas.Dc(), kBlue);
    MoveTo(canvas.Dc(), 0, 1);
    LineTo(canvas.Dc(), 20, 1);
    // Both lines start at x = 0 and are 20 long, so they have the same number of dots. The count
    // from the first line therefore gives the gaps of the second.
    EXPECT_EQ(canvas.Count(kBlue), 20 - dots) << "gaps in the background colour when opaque";
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(GdiShapeTest, SetPixelAndGetPixelStayInsideTheSurface)
{
    GdiCanvas canvas(4, 4);
    EXPECT_EQ(SetPixel(canvas.Dc(), 2, 3, kBlue), kBlue);
    EXPECT_EQ(canvas.At(2, 3), kBlue);
    // Columns run from 0 to 3, so 4 is the first one outside. The call reports CLR_INVALID and
    // draws nothing.
    EXPECT_EQ(SetPixel(canvas.Dc(), 4, 0, kBlue), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.Dc(), -1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.Dc(), 0, 4), CLR_INVALID);
}

TEST_F(GdiShapeTest, HatchBrushDrawsLinesAndLeavesGapsInTransparentMode)
{
    GdiCanvas canvas(8, 8, kRed);
    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, kBlue);
    SelectObject(canvas.Dc(), hatch);
    SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
    SetBkMode(canvas.Dc(), TRANSPARENT);
    // With no pen the fill stops one pixel short, so 9,9 is needed to cover the full 8x8 canvas.
    Rectangle(canvas.Dc(), 0, 0, 9, 9);
    // The pattern has one line in every 8 rows: 8 blue pixels, and 56 gaps where the red shows
    // through.
    EXPECT_EQ(canvas.Count(kBlue), 8);
    EXPECT_EQ(canvas.Count(kRed), 56);
    const RECT all { 0, 0, 8, 8 };
    // The DC is still in transparent mode, yet FillRect paints the gaps, here in the default white
    // background colour.
    FillRect(canvas.Dc(), &all, hatch);
    EXPECT_EQ(canvas.Count(kBlue), 8);
    EXPECT_EQ(canvas.Count(kWhite), 56) << "FillRect paints the gaps in the background colour";
    SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(hatch);
}

} // namespace
