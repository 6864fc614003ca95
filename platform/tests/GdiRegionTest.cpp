// Regions as pixel sets, the region calls, and clipping of DCs by clip regions and visible areas.

#include "GdiCanvas.h"
#include "gdi/DisplayDC.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

using gdi_test::GdiCanvas;
using platform::gdi::Region;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

// Adding up rectangle areas gives the number of pixels only when no two rectangles overlap. The
// combination test checks that separately.
int Area(const Region& r)
{
    int area = 0;
    for (const RECT& rect : r.Rects())
        area += (rect.right - rect.left) * (rect.bottom - rect.top);
    return area;
}

TEST(GdiRegionTest, CombinationsCountTheRightPixels)
{
    // Each square has 100 pixels and they share 25. That gives 100 + 100 - 25 = 175 for the union,
    // 100 - 25 = 75 for the difference and 175 - 25 = 150 for xor.
    const Region a(RECT { 0, 0, 10, 10 });
    const Region b(RECT { 5, 5, 15, 15 });
    struct Case {
        const char* name;
        void (Region::*op)(const Region&);
        int area;
    };
    const Case cases[] = { { "union", &Region::Union, 175 }, { "intersect", &Region::Intersect, 25 },
        { "subtract", &Region::Subtract, 75 }, { "xor", &Region::Xor, 150 } };
    for (const Case& c : cases) {
        // The operations change the region they are called on, so each case starts from a fresh
        // copy of a.
        Region r = a;
        (r.*c.op)(b);
        EXPECT_EQ(Area(r), c.area) << c.name;
        for (size_t i = 0; i < r.Rects().size(); ++i)
            for (size_t j = i + 1; j < r.Rects().size(); ++j) {
                const RECT& p = r.Rects()[i];
                const RECT& q = r.Rects()[j];
                // Right and bottom edges are exclusive, so rectangles that merely touch do not
                // count as overlapping.
                const bool overlap = p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
                EXPECT_FALSE(overlap) << c.name << ": rectangles overlap";
            }
    }
}

TEST(GdiRegionTest, EqualSetsCompareEqualWhateverTheirHistory)
{
    Region left(RECT { 0, 0, 5, 10 });
    // The two halves meet at x = 5 and are merged into a single rectangle. Equality thus depends
    // on the pixels covered, not on the steps that built the region.
    left.Union(RECT { 5, 0, 10, 10 });
    Region whole(RECT { 0, 0, 10, 10 });
    EXPECT_TRUE(left == whole);
    EXPECT_EQ(left.Rects().size(), 1u);
    Region holed = whole;
    holed.Subtract(RECT { 3, 3, 6, 6 });
    EXPECT_FALSE(holed == whole);
    EXPECT_FALSE(holed.Contains(POINT { 4, 4 }));
    EXPECT_TRUE(holed.Contains(POINT { 2, 4 }));
    EXPECT_FALSE(holed.Contains(POINT { 10, 4 })) << "right edge excluded";
    // Filling the hole again must bring back a region equal to the untouched one, although
    // subtracting had split it into several rectangles.
    holed.Union(RECT { 3, 3, 6, 6 });
    EXPECT_TRUE(holed == whole);
}

TEST(GdiRegionTest, BoundsOffsetAndEmptiness)
{
    Region r(RECT { 2, 3, 4, 5 });
    r.Union(RECT { 10, 1, 12, 2 });
    // The box takes the smallest left and top and the largest right and bottom of both rectangles:
    // 2 and 12 across, 1 and 5 down.
    const RECT box = r.Bounds();
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 1);
    EXPECT_EQ(box.right, 12);
    EXPECT_EQ(box.bottom, 5);
    r.Offset(-2, -1);
    // The first rectangle began at 2,3 and has moved by -2,-1, so 0,2 is now its top left pixel.
    EXPECT_TRUE(r.Contains(POINT { 0, 2 }));
    r.Intersect(RECT { 100, 100, 200, 200 });
    EXPECT_TRUE(r.IsEmpty());
    // With left equal to right the rectangle holds no pixels, whatever its height.
    EXPECT_TRUE(Region(RECT { 5, 5, 5, 9 }).IsEmpty());
}

TEST(GdiRegionTest, RegionCallsReportKinds)
{
    platform::testing::TestDesktop desktop;
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into an existing region, so the destination is created first, with nothing
    // in it.
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, a, b, RGN_AND), SIMPLEREGION);
    RECT box;
    EXPECT_EQ(GetRgnBox(out, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(CombineRgn(out, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(out, 14, 14));
    // This point lies inside the bounding box of the union but in neither square, so the test must
    // look at the real shape.
    EXPECT_FALSE(PtInRegion(out, 14, 2));
    EXPECT_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
    EXPECT_EQ(CombineRgn(a, a, b, RGN_XOR), COMPLEXREGION) << "a source may be the destination";
    // Moving b by -5,-5 puts it at 0,0 to 10,10, which is why it equals c below.
    EXPECT_EQ(OffsetRgn(b, -5, -5), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(b, b));
    HRGN c = CreateRectRgn(0, 0, 10, 10);
    EXPECT_TRUE(EqualRgn(b, c));
    // A null source is reported as ERROR, which differs from the NULLREGION of an empty result.
    EXPECT_EQ(CombineRgn(out, a, HRGN {}, RGN_AND), ERROR);
    for (HRGN r : { a, b, c, out })
        EXPECT_TRUE(DeleteObject(r));
}

TEST(GdiRegionTest, ClipRegionLimitsDrawingAndCanBeRemoved)
{
    platform::testing::TestDesktop desktop;
    GdiCanvas canvas(6, 4);
    HRGN clip = CreateRectRgn(1, 1, 3, 3);
    EXPECT_EQ(SelectClipRgn(canvas.Dc(), clip), SIMPLEREGION);
    DeleteObject(clip); // the DC keeps its own copy
    const RECT all { 0, 0, 6, 4 };
    FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Picture marks the pixels of the given colour with # and the others with a dot. Only the 2x2
    // clip area was filled.
    EXPECT_EQ(canvas.Picture(0),
        "......\n"
        ".##...\n"
        ".##...\n"
        "......\n");
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.Dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 3);
    EXPECT_FALSE(PtVisible(canvas.Dc(), 4, 1));
    // A null region removes the clip, so the whole surface can be drawn on again.
    SelectClipRgn(canvas.Dc(), {});
    EXPECT_TRUE(PtVisible(canvas.Dc(), 4, 1));
}

TEST(GdiRegionTest, IntersectAndExcludeClipRectangles)
{
    platform::testing::TestDesktop desktop;
    GdiCanvas canvas(6, 3);
    // The exclusion leaves columns 0-1 and 4-5. Intersecting that with columns 1-5 of row 1 leaves
    // pixels 1, 4 and 5, still two separate pieces.
    EXPECT_EQ(ExcludeClipRect(canvas.Dc(), 2, 0, 4, 3), COMPLEXREGION);
    EXPECT_EQ(IntersectClipRect(canvas.Dc(), 1, 1, 6, 2), COMPLEXREGION);
    const RECT all { 0, 0, 6, 3 };
    FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.Picture(0),
        "......\n"
        ".#..##\n"
        "......\n");
}

TEST(GdiRegionTest, DisplayDcDrawsAtItsOriginInsideItsVisibleArea)
{
    platform::testing::TestDesktop desktop;
    // The visible area is given in screen coordinates, with a gap from x = 110 up to 120. The DC
    // origin maps client point 0,0 to screen point 100,100.
    Region visible(RECT { 100, 100, 150, 120 });
    visible.Subtract(RECT { 110, 100, 120, 120 });
    HDC dc = platform::gdi::CreateDisplayDC(POINT { 100, 100 }, visible);
    ASSERT_TRUE(dc);
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT client { 0, 0, 100, 100 };
    // The client rectangle is larger than the visible area, so the checks below show that clipping
    // holds both at the gap and at the outer edges.
    FillRect(dc, &client, red);
    platform::gdi::Framebuffer& screen = platform::gdi::Screen();
    EXPECT_EQ(screen.At(100, 100), kRed);
    EXPECT_EQ(screen.At(149, 119), kRed);
    EXPECT_NE(screen.At(115, 110), kRed) << "outside the visible area";
    EXPECT_NE(screen.At(150, 110), kRed);
    EXPECT_NE(screen.At(99, 110), kRed);
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed) << "client coordinates";
    // Client 15,5 is screen 115,105, inside the gap. Reading there fails just as drawing does.
    EXPECT_EQ(GetPixel(dc, 15, 5), CLR_INVALID);
    // The same handle gets a new origin and area. Client 5,5 now means screen 5,5, which the fill
    // never reached.
    platform::gdi::UpdateDisplayDC(dc, POINT { 0, 0 }, Region(RECT { 0, 0, 10, 10 }));
    EXPECT_NE(GetPixel(dc, 5, 5), kRed);
    platform::gdi::ReleaseDisplayDC(dc);
    EXPECT_FALSE(platform::gdi::IsDisplayDC(dc));
    DeleteObject(red);
}

TEST(GdiRegionTest, SaveAndRestoreBringBackClipObjectsAndColours)
{
    platform::testing::TestDesktop desktop;
    GdiCanvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    const int level = SaveDC(canvas.Dc());
    SelectObject(canvas.Dc(), pen);
    SetTextColor(canvas.Dc(), kRed);
    IntersectClipRect(canvas.Dc(), 0, 0, 1, 1);
    // Deletion is refused while a DC holds the pen, and the pen stays usable. RestoreDC puts the
    // earlier pen back, and only then does deleting succeed.
    EXPECT_FALSE(DeleteObject(pen)) << "selected";
    EXPECT_TRUE(RestoreDC(canvas.Dc(), level));
    EXPECT_EQ(GetTextColor(canvas.Dc()), 0u);
    EXPECT_TRUE(PtVisible(canvas.Dc(), 3, 3));
    EXPECT_TRUE(DeleteObject(pen)) << "deselected by the restore";
    // Restoring removes the saved state from the DC, so the same level cannot be restored twice.
    EXPECT_FALSE(RestoreDC(canvas.Dc(), level)) << "used up";
}

TEST(GdiRegionTest, OriginsMapLogicalToDevicePoints)
{
    platform::testing::TestDesktop desktop;
    GdiCanvas canvas(10, 10);
    // Both calls return the previous origin packed in one value, and 0 stands for 0,0.
    EXPECT_EQ(SetViewportOrg(canvas.Dc(), 3, 4), 0u);
    EXPECT_EQ(SetWindowOrg(canvas.Dc(), 1, 1), 0u);
    POINT p { 2, 2 };
    // The device point is the logical point minus the window origin plus the viewport origin: 2 -
    // 1 + 3 = 4 and 2 - 1 + 4 = 5.
    LPtoDP(canvas.Dc(), &p, 1);
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.y, 5);
    DPtoLP(canvas.Dc(), &p, 1);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 2);
    SetPixel(canvas.Dc(), 1, 1, kRed);
    // With both origins back at zero, GetPixel takes device coordinates. The pixel set at logical
    // 1,1 is then found at 3,4.
    SetViewportOrg(canvas.Dc(), 0, 0);
    SetWindowOrg(canvas.Dc(), 0, 0);
    EXPECT_EQ(GetPixel(canvas.Dc(), 3, 4), kRed);
    EXPECT_EQ(SetMapMode(canvas.Dc(), MM_ANISOTROPIC), MM_TEXT);
    // The extents only count in a scalable mode, so the mode is set first. 100 logical units map
    // to 10 device units, which turns 50,90 into 5,9.
    SetWindowExt(canvas.Dc(), 100, 100);
    SetViewportExt(canvas.Dc(), 10, 10);
    POINT q { 50, 90 };
    LPtoDP(canvas.Dc(), &q, 1);
    EXPECT_EQ(q.x, 5);
    EXPECT_EQ(q.y, 9);
}

} // namespace
