// Fonts and text: what is drawn, in which colours, and that the measures agree with the drawing.

#include "GdiCanvas.h"
#include "platform/Text.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using gdi_test::GdiCanvas;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(192, 192, 192);

// Bounding box of matching pixels, with right and bottom exclusive. The defaults describe an empty
// box that the first match replaces. Without a match left stays huge and right stays -1, so tests
// that could pass on an empty box check count as well.
struct Ink {
    int left = 1 << 30;
    int right = -1;
    int top = 1 << 30;
    int bottom = -1;
    int count = 0;
};

// Where pixels of `color` are on the canvas.
Ink FindInk(const GdiCanvas& canvas, int width, int height, COLORREF color)
{
    Ink ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (canvas.At(x, y) == color) {
                ink.left = std::min(ink.left, x);
                // The + 1 makes the edge exclusive: a single pixel at x = 4 gives left 4 and right
                // 5, a width of 1.
                ink.right = std::max(ink.right, x + 1);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y + 1);
                ++ink.count;
            }
    return ink;
}

// A negative height asks for the character height, without internal leading; a positive one asks
// for the whole cell. The width of 0 leaves the proportions to the font mapper.
HFONT MakeFont(int height, int weight, const char* face)
{
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
}

class TextRenderTest : public ::testing::Test {
protected:
    // Built anew for each test and destroyed after the test body's locals, so every canvas and
    // font lives within one desktop.
    platform::testing::TestDesktop m_desktop;
};

// In the default opaque mode TextOut paints the character cells as well as the glyphs, so the
// painted area can be compared pixel by pixel with the measured extent.
TEST_F(TextRenderTest, OpaqueTextIsCrispAndFillsExactlyItsExtent)
{
    GdiCanvas canvas(200, 40, kGrey);
    SetTextColor(canvas.Dc(), kRed);
    SetBkColor(canvas.Dc(), kBlue);
    const char* text = "Hello, Wg";
    ASSERT_TRUE(TextOut(canvas.Dc(), 10, 5, text, static_cast<int>(std::strlen(text))));
    const DWORD extent = GetTextExtent(canvas.Dc(), text, static_cast<int>(std::strlen(text)));
    const int width = LOWORD(extent);
    const int height = HIWORD(extent);
    EXPECT_GT(width, 30);
    EXPECT_GT(height, 8);
    std::set<COLORREF> colours;
    int textPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = canvas.At(x, y);
            // Half-open on both axes: with a width of 60 the box covers x from 10 to 69, and x =
            // 70 must still be grey.
            const bool inBox = x >= 10 && x < 10 + width && y >= 5 && y < 5 + height;
            if (inBox)
                colours.insert(c);
            else
                EXPECT_EQ(c, kGrey) << "outside the text box at " << x << "," << y;
            textPixels += c == kRed ? 1 : 0;
        }
    // Set equality works both ways: a blended shade or an unpainted grey pixel in the box would
    // add a member, and missing glyphs or background would remove one.
    EXPECT_EQ(colours, (std::set<COLORREF> { kRed, kBlue })) << "only the two colours: no smoothing";
    EXPECT_GT(textPixels, 40);
}

TEST_F(TextRenderTest, TransparentTextLeavesTheBackgroundAndStaysInItsExtent)
{
    GdiCanvas canvas(200, 40, kWhite);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    const char* text = "Mixing";
    TextOut(canvas.Dc(), 3, 2, text, 6);
    // The text colour is never set here, so the glyphs come out in the default black, which is 0.
    const Ink ink = FindInk(canvas, 200, 40, 0);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint(canvas.Dc(), text, 6, &size));
    // Black and white together must account for all 8000 pixels, which rules out any third colour
    // from smoothing or a background fill.
    EXPECT_EQ(ink.count + canvas.Count(kWhite), 200 * 40);
    EXPECT_GE(ink.left, 3);
    EXPECT_LE(ink.right, 3 + size.cx);
    // Allows up to three blank columns after the last glyph. With an extent of 40 the right edge
    // may be 40 to 43, but not 39.
    EXPECT_GT(ink.right, 3 + size.cx - 4) << "the drawn width matches the extent";
    EXPECT_GE(ink.top, 2);
    EXPECT_LE(ink.bottom, 2 + size.cy);
}

TEST_F(TextRenderTest, ExtentGrowsWithTheTextAndCharacterExtra)
{
    GdiCanvas canvas(10, 10);
    const int one = LOWORD(GetTextExtent(canvas.Dc(), "ab", 2));
    const int two = LOWORD(GetTextExtent(canvas.Dc(), "abab", 4));
    // Holds only if widths simply add up, with no kerning between pairs and no fixed amount per
    // string.
    EXPECT_EQ(two, 2 * one);
    SetTextCharacterExtra(canvas.Dc(), 3);
    // The extra is added after every character, the last one included: 2 characters times 3 is 6.
    EXPECT_EQ(LOWORD(GetTextExtent(canvas.Dc(), "ab", 2)), one + 6);
    // The mask keeps the width in the low word; the height of an empty string is left unchecked.
    EXPECT_EQ(GetTextExtent(canvas.Dc(), "", 0) & 0xFFFF, 0u);
}

TEST_F(TextRenderTest, SystemFontIsBoldAndHelvMatchesTheHeightAsked)
{
    GdiCanvas canvas(10, 10);
    TEXTMETRIC system;
    ASSERT_TRUE(GetTextMetrics(canvas.Dc(), &system));
    EXPECT_EQ(system.tmWeight, FW_BOLD);
    EXPECT_EQ(system.tmHeight, system.tmAscent + system.tmDescent);
    EXPECT_NEAR(system.tmHeight, 16, 2);
    char face[LF_FACESIZE];
    // The return value counts the characters copied without the terminator, 6 for "System".
    EXPECT_EQ(GetTextFace(canvas.Dc(), sizeof face, face), 6);
    EXPECT_STREQ(face, "System");

    HFONT helv = MakeFont(-12, FW_NORMAL, "Helv");
    SelectObject(canvas.Dc(), helv);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.Dc(), &tm));
    // tmHeight is the cell height. Taking off the internal leading gives the character height,
    // which is what -12 asked for.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12) << "a negative height asks for the character height";
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    // The flag reads backwards: in TEXTMETRIC a set TMPF_FIXED_PITCH bit means the font is
    // variable pitch.
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH) << "variable pitch";
    // A font must not be deleted while it is selected into a device context, so the stock font
    // goes back in first.
    SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(helv);
}

TEST_F(TextRenderTest, CourierIsFixedPitchAndUnusualSizesStillDraw)
{
    GdiCanvas canvas(300, 60, kWhite);
    HFONT courier = MakeFont(-12, FW_NORMAL, "Courier");
    SelectObject(canvas.Dc(), courier);
    // The narrowest and widest letters give equal extents only when every character has the same
    // advance.
    EXPECT_EQ(LOWORD(GetTextExtent(canvas.Dc(), "iiii", 4)), LOWORD(GetTextExtent(canvas.Dc(), "MMMM", 4)));
    HFONT big = MakeFont(-40, FW_NORMAL, "Arial");
    // This also takes courier out of the context, so restoring the stock font at the end frees
    // both fonts for deletion.
    SelectObject(canvas.Dc(), big);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.Dc(), &tm));
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 40, 1) << "an outline face at the size asked";
    SetBkMode(canvas.Dc(), TRANSPARENT);
    TextOut(canvas.Dc(), 0, 0, "Big", 3);
    const Ink ink = FindInk(canvas, 300, 60, 0);
    EXPECT_GT(ink.count, 100);
    EXPECT_EQ(ink.count + canvas.Count(kWhite), 300 * 60) << "monochrome rendering";
    SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(courier);
    DeleteObject(big);
}

TEST_F(TextRenderTest, AlignmentMovesTheTextAroundItsPoint)
{
    GdiCanvas canvas(200, 30, kWhite);
    SetBkColor(canvas.Dc(), kBlue);
    const int width = LOWORD(GetTextExtent(canvas.Dc(), "Right", 5));
    SetTextAlign(canvas.Dc(), TA_RIGHT | TA_TOP);
    TextOut(canvas.Dc(), 150, 0, "Right", 5);
    // Searches for the background colour, since the opaque cells mark the text box. Glyph pixels
    // may cover parts of its edge, hence bounds instead of exact positions.
    const Ink box = FindInk(canvas, 200, 30, kBlue);
    EXPECT_LE(box.right, 150);
    EXPECT_GE(box.left, 150 - width);
    EXPECT_EQ(GetTextAlign(canvas.Dc()), TA_RIGHT | TA_TOP);
}

TEST_F(TextRenderTest, UpdateCurrentPositionAdvancesByTheExtent)
{
    GdiCanvas canvas(100, 20);
    SetTextAlign(canvas.Dc(), TA_UPDATECP);
    MoveTo(canvas.Dc(), 5, 0);
    // With TA_UPDATECP the coordinates passed here are ignored: the text starts at the current
    // position, x = 5, and moves it on by the width drawn.
    TextOut(canvas.Dc(), 0, 0, "abc", 3);
    EXPECT_EQ(LOWORD(GetCurrentPosition(canvas.Dc())), 5 + LOWORD(GetTextExtent(canvas.Dc(), "abc", 3)));
}

TEST_F(TextRenderTest, ExtTextOutFillsItsRectangleAndClipsTheText)
{
    GdiCanvas canvas(100, 30, kWhite);
    SetBkColor(canvas.Dc(), kBlue);
    // Transparent mode keeps the character cells from painting blue, so any blue must come from
    // ETO_OPAQUE, which fills the rectangle whatever the mode.
    SetBkMode(canvas.Dc(), TRANSPARENT);
    const RECT r { 10, 5, 30, 20 };
    ExtTextOut(canvas.Dc(), 12, 6, ETO_OPAQUE | ETO_CLIPPED, &r, "Clipped words", 13, nullptr);
    const Ink text = FindInk(canvas, 100, 30, 0);
    EXPECT_GT(text.count, 0);
    EXPECT_GE(text.left, 10);
    EXPECT_LE(text.right, 30);
    EXPECT_LE(text.bottom, 20);
    EXPECT_EQ(canvas.At(10, 5), kBlue);
    // The right and bottom of a RECT are exclusive, so (29, 19) is the last pixel filled and x =
    // 30 stays white.
    EXPECT_EQ(canvas.At(29, 19), kBlue);
    EXPECT_EQ(canvas.At(30, 19), kWhite);
}

TEST_F(TextRenderTest, DrawTextAlignsInItsRectangle)
{
    GdiCanvas canvas(200, 60, kWhite);
    SetBkColor(canvas.Dc(), kBlue);
    RECT r { 0, 0, 200, 60 };
    // DT_VCENTER takes effect only together with DT_SINGLELINE. The return value is the height of
    // the text, not of the rectangle.
    const int height = DrawText(canvas.Dc(), "Centre", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SIZE size;
    GetTextExtentPoint(canvas.Dc(), "Centre", 6, &size);
    EXPECT_EQ(height, size.cy);
    const Ink box = FindInk(canvas, 200, 60, kBlue);
    const Ink text = FindInk(canvas, 200, 60, 0);
    EXPECT_GT(text.count, 0);
    // With an extent of 40 the box would start at (200 - 40) / 2 = 80. Only the cells are blue, as
    // DrawText does not fill its rectangle.
    EXPECT_EQ(box.left, (200 - size.cx) / 2) << "opaque box starts where centring puts it";
    EXPECT_EQ(box.top, (60 - size.cy) / 2);
    EXPECT_EQ(box.right - box.left, size.cx);
}

TEST_F(TextRenderTest, DrawTextMnemonicIsUnderlinedAndNotMeasured)
{
    GdiCanvas canvas(200, 40, kWhite);
    RECT measured { 0, 0, 0, 0 };
    // DT_CALCRECT draws nothing and extends the empty rectangle to fit the text, so right becomes
    // the measured width.
    DrawText(canvas.Dc(), "&File", -1, &measured, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(measured.right, static_cast<int>(LOWORD(GetTextExtent(canvas.Dc(), "File", 4))));
    RECT doubled { 0, 0, 0, 0 };
    // A doubled ampersand stands for one literal character, so the four characters measure as
    // three.
    DrawText(canvas.Dc(), "A&&B", -1, &doubled, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(doubled.right, static_cast<int>(LOWORD(GetTextExtent(canvas.Dc(), "A&B", 3))));
    RECT plain { 0, 0, 0, 0 };
    DrawText(canvas.Dc(), "&File", -1, &plain, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(plain.right, static_cast<int>(LOWORD(GetTextExtent(canvas.Dc(), "&File", 5))));

    SetBkMode(canvas.Dc(), TRANSPARENT);
    RECT r { 0, 0, 200, 40 };
    DrawText(canvas.Dc(), "&File", -1, &r, DT_SINGLELINE);
    GdiCanvas without(200, 40, kWhite);
    SetBkMode(without.Dc(), TRANSPARENT);
    DrawText(without.Dc(), "File", -1, &r, DT_SINGLELINE);
    // Both canvases hold the same glyphs at the same place, so any surplus of black pixels comes
    // from the mnemonic's underline.
    EXPECT_GT(canvas.Count(0), without.Count(0)) << "the underline adds pixels";
}

TEST_F(TextRenderTest, DrawTextBreaksWordsToTheWidth)
{
    GdiCanvas canvas(10, 10);
    const int word = LOWORD(GetTextExtent(canvas.Dc(), "word", 4));
    // Two spare pixels are too few for a space and a second word, so each of the three words gets
    // its own line.
    RECT r { 0, 0, word + 2, 0 };
    const int height = DrawText(canvas.Dc(), "word word word", -1, &r, DT_CALCRECT | DT_WORDBREAK);
    SIZE size;
    GetTextExtentPoint(canvas.Dc(), "word", 4, &size);
    EXPECT_EQ(height, 3 * size.cy);
    // The rectangle shrinks from word + 2 to the widest line; the space at a break is not counted.
    EXPECT_EQ(r.right, word);
    RECT lines { 0, 0, 500, 0 };
    // The newline breaks the line without DT_WORDBREAK, because DT_SINGLELINE is absent.
    EXPECT_EQ(DrawText(canvas.Dc(), "one\ntwo", -1, &lines, DT_CALCRECT), 2 * size.cy);
}

TEST_F(TextRenderTest, StockFontDescriptionAndDefaults)
{
    LOGFONT lf;
    ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, "System");
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    LOGFONT mine;
    std::strcpy(mine.lfFaceName, "MS Sans Serif");
    mine.lfHeight = -11;
    HFONT font = CreateFontIndirect(&mine);
    LOGFONT back;
    GetObject(font, sizeof back, &back);
    EXPECT_STREQ(back.lfFaceName, "MS Sans Serif");
    // GetObject returns the description the font was created from, so the height is still the
    // negative request and not a realised size.
    EXPECT_EQ(back.lfHeight, -11);
    DeleteObject(font);
}

} // namespace
