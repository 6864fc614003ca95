// Blits between colour and monochrome bitmaps, stretching, pattern brushes and bitmap objects.

#include "GdiCanvas.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <vector>

using gdi_test::GdiCanvas;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Each test gets a fresh desktop, so no colours or selected objects carry over from another.
class BitmapBlitTest : public ::testing::Test {
protected:
    platform::testing::TestDesktop m_desktop;
};

TEST_F(BitmapBlitTest, MonochromeOntoColourTakesTheDestinationsTextAndBackgroundColours)
{
    GdiCanvas mono(2, 1, 0, true);
    // The row now holds a 0 bit and a 1 bit, so one blit shows both halves of the rule.
    SetPixel(mono.Dc(), 1, 0, kWhite);
    GdiCanvas colour(2, 1, kBlue);
    SetTextColor(colour.Dc(), kRed);
    SetBkColor(colour.Dc(), kGreen);
    BitBlt(colour.Dc(), 0, 0, 2, 1, mono.Dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(colour.At(0, 0), kRed) << "0 bits: text colour";
    EXPECT_EQ(colour.At(1, 0), kGreen) << "1 bits: background colour";
}

TEST_F(BitmapBlitTest, ColourOntoMonochromeMarksTheSourceBackgroundColourWhite)
{
    GdiCanvas colour(3, 1, kBlue);
    SetPixel(colour.Dc(), 1, 0, kRed);
    // Here the colour that counts is the source DC's background, where the opposite direction uses
    // the destination's. Blue matches it and becomes 1, shown as white; red does not and becomes
    // 0.
    SetBkColor(colour.Dc(), kBlue);
    GdiCanvas mono(3, 1, 0, true);
    BitBlt(mono.Dc(), 0, 0, 3, 1, colour.Dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(mono.At(0, 0), kWhite);
    EXPECT_EQ(mono.At(1, 0), 0u);
    EXPECT_EQ(mono.At(2, 0), kWhite);
}

TEST_F(BitmapBlitTest, MaskAndImageMakeATransparentBlit)
{
    // The classic pair: the mask ANDed in, then the image (black where transparent) ORed in.
    GdiCanvas mask(2, 1, 0, true);
    SetPixel(mask.Dc(), 1, 0, kWhite);
    GdiCanvas image(2, 1, 0);
    SetPixel(image.Dc(), 0, 0, kRed);
    GdiCanvas screen(2, 1, kBlue);
    // Black text and a white background turn mask bits into all zeros or all ones. The AND then
    // clears pixel 0 and keeps pixel 1 blue; the OR puts red on the cleared pixel and adds black,
    // which changes nothing, to the other.
    SetTextColor(screen.Dc(), 0);
    SetBkColor(screen.Dc(), kWhite);
    BitBlt(screen.Dc(), 0, 0, 2, 1, mask.Dc(), 0, 0, SRCAND);
    BitBlt(screen.Dc(), 0, 0, 2, 1, image.Dc(), 0, 0, SRCPAINT);
    EXPECT_EQ(screen.At(0, 0), kRed);
    EXPECT_EQ(screen.At(1, 0), kBlue);
}

TEST_F(BitmapBlitTest, StretchDoublesAndMirrors)
{
    GdiCanvas source(2, 1, kRed);
    SetPixel(source.Dc(), 1, 0, kBlue);
    GdiCanvas dest(4, 2, kWhite);
    StretchBlt(dest.Dc(), 0, 0, 4, 1, source.Dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dest.At(0, 0), kRed);
    EXPECT_EQ(dest.At(1, 0), kRed);
    EXPECT_EQ(dest.At(2, 0), kBlue);
    EXPECT_EQ(dest.At(3, 0), kBlue);
    // A negative width runs leftwards from x = 4, so the first source pixel, red, covers columns 3
    // and 2 and blue covers 1 and 0.
    StretchBlt(dest.Dc(), 4, 1, -4, 1, source.Dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dest.At(0, 1), kBlue);
    EXPECT_EQ(dest.At(3, 1), kRed);
}

TEST_F(BitmapBlitTest, SourcePixelsOutsideTheSourceLeaveTheDestination)
{
    GdiCanvas source(2, 2, kRed);
    GdiCanvas dest(4, 1, kWhite);
    // The blit asks for four columns of a source two wide, so columns 2 and 3 have nothing to copy
    // and stay white.
    BitBlt(dest.Dc(), 0, 0, 4, 1, source.Dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(dest.At(1, 0), kRed);
    EXPECT_EQ(dest.At(2, 0), kWhite);
}

TEST_F(BitmapBlitTest, OverlappingBlitOnOneSurfaceReadsBeforeWriting)
{
    GdiCanvas canvas(4, 1, kWhite);
    SetPixel(canvas.Dc(), 0, 0, kRed);
    SetPixel(canvas.Dc(), 1, 0, kGreen);
    // The row moves one to the right over itself. Copying pixel by pixel from the left would
    // overwrite green before it was read and smear red along the row.
    BitBlt(canvas.Dc(), 1, 0, 3, 1, canvas.Dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.At(1, 0), kRed);
    EXPECT_EQ(canvas.At(2, 0), kGreen);
}

TEST_F(BitmapBlitTest, MonochromePatternBrushUsesTheTextAndBackgroundColours)
{
    // Each word is one row, with its eight pixels in the low byte and the highest bit leftmost.
    // 0xAA sets the even columns and 0x55 the odd ones, which makes a checkerboard.
    const WORD rows[8] = { 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55 };
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern); // the brush holds its own copy
    GdiCanvas canvas(8, 2, kWhite);
    SetTextColor(canvas.Dc(), kRed);
    SetBkColor(canvas.Dc(), kBlue);
    const RECT r { 0, 0, 8, 2 };
    FillRect(canvas.Dc(), &r, brush);
    EXPECT_EQ(canvas.At(0, 0), kBlue) << "set bit: background colour";
    EXPECT_EQ(canvas.At(1, 0), kRed) << "clear bit: text colour";
    EXPECT_EQ(canvas.At(0, 1), kRed);
    // Half of the 8 by 2 pixels are clear bits.
    EXPECT_EQ(canvas.Count(kRed), 8);
    DeleteObject(brush);
}

TEST_F(BitmapBlitTest, ABitmapLivesInOneMemoryDcAtATime)
{
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    HDC first = CreateCompatibleDC({});
    HDC second = CreateCompatibleDC({});
    HGDIOBJ old = SelectObject(first, bitmap);
    EXPECT_TRUE(old);
    // While the first DC holds the bitmap, it can be neither selected elsewhere nor deleted.
    EXPECT_FALSE(SelectObject(second, bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    // Putting the earlier bitmap back releases this one, so the second DC can take it.
    SelectObject(first, old);
    EXPECT_TRUE(SelectObject(second, bitmap));
    DeleteDC(second);
    EXPECT_TRUE(DeleteObject(bitmap)) << "a deleted DC lets go of its bitmap";
    DeleteDC(first);
}

TEST_F(BitmapBlitTest, BitmapDescriptionAndPackedBits)
{
    const WORD rows[2] = { 0x00C0, 0x0080 }; // 8 pixels wide: the first byte of each word row
    HBITMAP mono = CreateBitmap(8, 2, 1, 1, rows);
    BITMAP bm;
    ASSERT_EQ(GetObject(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmWidthBytes, 2);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Rows are padded to whole words, so eight pixels take two bytes and two rows take four. Bytes
    // 1 and 3 are padding and are not checked.
    uint8_t bits[4] = {};
    EXPECT_EQ(GetBitmapBits(mono, sizeof bits, bits), 4);
    EXPECT_EQ(bits[0], 0xC0);
    EXPECT_EQ(bits[2], 0x80);
    // Writing different bytes and reading them again shows that SetBitmapBits uses the same
    // layout.
    const uint8_t changed[4] = { 0x01, 0, 0xFF, 0 };
    EXPECT_EQ(SetBitmapBits(mono, sizeof changed, changed), 4);
    EXPECT_EQ(GetBitmapBits(mono, sizeof bits, bits), 4);
    EXPECT_EQ(bits[0], 0x01);
    EXPECT_EQ(bits[2], 0xFF);
    DeleteObject(mono);

    HBITMAP colour = CreateBitmap(3, 1, 1, 32, nullptr);
    ASSERT_GT(GetObject(colour, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // Three pixels of four bytes make 12, already a whole number of words.
    EXPECT_EQ(bm.bmWidthBytes, 12);
    DeleteObject(colour);
}

TEST_F(BitmapBlitTest, CompatibleBitmapFollowsTheDcsSurface)
{
    HDC memory = CreateCompatibleDC({});
    // The bitmap copies the format of what the DC has selected, so a colour bitmap has to be made
    // from the screen's DC and not from a new memory DC.
    HBITMAP fromMono = CreateCompatibleBitmap(memory, 4, 4);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP fromScreen = CreateCompatibleBitmap(screen, 4, 4);
    BITMAP bm;
    GetObject(fromMono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1) << "a new memory DC holds a monochrome bitmap";
    GetObject(fromScreen, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    DeleteObject(fromMono);
    DeleteObject(fromScreen);
    DeleteDC(memory);
    DeleteDC(screen);
}

TEST_F(BitmapBlitTest, BlitsAreClippedToTheDestinationsClipRegion)
{
    GdiCanvas source(4, 4, kRed);
    GdiCanvas dest(4, 4, kWhite);
    // Right and bottom are exclusive, so the clip covers columns and rows 1 and 2, which is four
    // pixels.
    IntersectClipRect(dest.Dc(), 1, 1, 3, 3);
    BitBlt(dest.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, SRCCOPY);
    // GetPixel gives no colour outside a clip region, so the clip is lifted before the pixels are
    // checked.
    SelectClipRgn(dest.Dc(), {});
    EXPECT_EQ(dest.Count(kRed), 4);
    EXPECT_EQ(dest.At(0, 0), kWhite);
    EXPECT_EQ(dest.At(2, 2), kRed);
}

} // namespace
