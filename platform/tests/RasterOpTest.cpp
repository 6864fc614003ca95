// The ternary raster operations of the blits and the binary ones of pens, pixel by pixel.

#include "GdiCanvas.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

using gdi_test::GdiCanvas;

namespace {

// Distinct bits in each channel, so a wrong operation shows in some bit.
constexpr COLORREF kPattern = 0x00F0CC55;
// In each channel the three colours bring together all eight combinations of pattern, source and
// destination bits. In the top byte, F0, AA and 33 give the combinations 6, 4, 7, 5, 2, 0, 3, 1
// from bit 7 down. Keep this when changing a colour, or some entries of the truth tables go
// untested.
constexpr COLORREF kSource = 0x00AAF00F;
constexpr COLORREF kDest = 0x0033AA99;

// The result an operation index defines, bit by bit over 24 bits.
COLORREF Expected(unsigned index, COLORREF p, COLORREF s, COLORREF d)
{
    COLORREF out = 0;
    for (int bit = 0; bit < 24; ++bit) {
        const unsigned pb = (p >> bit) & 1;
        const unsigned sb = (s >> bit) & 1;
        const unsigned db = (d >> bit) & 1;
        // The three bits form a number from 0 to 7, with the pattern highest, that picks one bit
        // of the index. Index 0xCC has bits 2, 3, 6 and 7 set, just those where the source bit is
        // 1, so it copies the source.
        out |= ((index >> (pb << 2 | sb << 1 | db)) & 1u) << bit;
    }
    return out;
}

// Blits one pixel with the given operation over known pattern, source and destination colours.
COLORREF BlitOne(DWORD rop)
{
    GdiCanvas dest(1, 1, kDest);
    GdiCanvas source(1, 1, kSource);
    HBRUSH brush = CreateSolidBrush(kPattern);
    HGDIOBJ old = SelectObject(dest.Dc(), brush);
    EXPECT_TRUE(BitBlt(dest.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, rop));
    // The brush has to leave the device context before it is deleted, as GDI objects must not be
    // deleted while selected.
    SelectObject(dest.Dc(), old);
    DeleteObject(brush);
    return dest.At(0, 0);
}

struct NamedRop {
    const char* name;
    DWORD rop;
    // Formulas that invert mask the result with 0xFFFFFF, because ~ also sets the top byte, which
    // holds no colour.
    COLORREF (*formula)(COLORREF p, COLORREF s, COLORREF d);
};

// The formulas are written out by hand, independent of the truth table in Expected, so the two
// tests check the operations in different ways.
const NamedRop kNamedRops[] = {
    { "SRCCOPY", SRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return s; } },
    { "SRCPAINT", SRCPAINT, [](COLORREF, COLORREF s, COLORREF d) { return s | d; } },
    { "SRCAND", SRCAND, [](COLORREF, COLORREF s, COLORREF d) { return s & d; } },
    { "SRCINVERT", SRCINVERT, [](COLORREF, COLORREF s, COLORREF d) { return s ^ d; } },
    { "SRCERASE", SRCERASE, [](COLORREF, COLORREF s, COLORREF d) { return s & ~d & 0xFFFFFFu; } },
    { "NOTSRCCOPY", NOTSRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return ~s & 0xFFFFFFu; } },
    { "NOTSRCERASE", NOTSRCERASE, [](COLORREF, COLORREF s, COLORREF d) { return ~(s | d) & 0xFFFFFFu; } },
    { "MERGECOPY", MERGECOPY, [](COLORREF p, COLORREF s, COLORREF) { return p & s; } },
    { "MERGEPAINT", MERGEPAINT, [](COLORREF, COLORREF s, COLORREF d) { return (~s | d) & 0xFFFFFFu; } },
    { "PATCOPY", PATCOPY, [](COLORREF p, COLORREF, COLORREF) { return p; } },
    { "PATPAINT", PATPAINT, [](COLORREF p, COLORREF s, COLORREF d) { return (p | ~s | d) & 0xFFFFFFu; } },
    { "PATINVERT", PATINVERT, [](COLORREF p, COLORREF, COLORREF d) { return p ^ d; } },
    { "DSTINVERT", DSTINVERT, [](COLORREF, COLORREF, COLORREF d) { return ~d & 0xFFFFFFu; } },
    { "BLACKNESS", BLACKNESS, [](COLORREF, COLORREF, COLORREF) { return COLORREF { 0 }; } },
    { "WHITENESS", WHITENESS, [](COLORREF, COLORREF, COLORREF) { return COLORREF { 0xFFFFFF }; } },
    // The brush where the source is set, the destination elsewhere.
    { "DSPDxax", 0x00E20746, [](COLORREF p, COLORREF s, COLORREF d) { return (s & p) | (~s & d & 0xFFFFFFu); } },
};

TEST(RasterOpTest, NamedOperationsGiveTheirFormulas)
{
    platform::testing::TestDesktop desktop;
    for (const NamedRop& r : kNamedRops)
        EXPECT_EQ(BlitOne(r.rop), r.formula(kPattern, kSource, kDest)) << r.name;
}

TEST(RasterOpTest, EveryOperationIndexFollowsItsTruthTable)
{
    platform::testing::TestDesktop desktop;
    // Only the index is passed, with a low word of 0, so the operation has to follow from the
    // index alone; SRCCOPY, for one, is 0x00CC0020. The assertion stops at the first wrong index
    // instead of reporting up to 256.
    for (unsigned index = 0; index < 256; ++index)
        ASSERT_EQ(BlitOne(index << 16), Expected(index, kPattern, kSource, kDest)) << "index " << index;
}

TEST(RasterOpTest, PatBltRefusesOperationsThatReadASource)
{
    platform::testing::TestDesktop desktop;
    GdiCanvas canvas(2, 2, kDest);
    EXPECT_FALSE(PatBlt(canvas.Dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(PatBlt(canvas.Dc(), 0, 0, 2, 2, DSTINVERT));
    // Also shows that the refused call drew nothing: the single inversion starts from the
    // untouched colour.
    EXPECT_EQ(canvas.At(1, 1), ~kDest & 0xFFFFFFu);
}

struct Rop2Case {
    int code;
    COLORREF (*formula)(COLORREF p, COLORREF d);
};

// All sixteen functions of a pen bit and a destination bit. The place of NOT in a name matters:
// R2_MASKNOTPEN inverts the pen, R2_MASKPENNOT the destination.
const Rop2Case kRop2Cases[] = {
    { R2_BLACK, [](COLORREF, COLORREF) { return COLORREF { 0 }; } },
    { R2_NOTMERGEPEN, [](COLORREF p, COLORREF d) { return ~(p | d) & 0xFFFFFFu; } },
    { R2_MASKNOTPEN, [](COLORREF p, COLORREF d) { return ~p & d & 0xFFFFFFu; } },
    { R2_NOTCOPYPEN, [](COLORREF p, COLORREF) { return ~p & 0xFFFFFFu; } },
    { R2_MASKPENNOT, [](COLORREF p, COLORREF d) { return p & ~d & 0xFFFFFFu; } },
    { R2_NOT, [](COLORREF, COLORREF d) { return ~d & 0xFFFFFFu; } },
    { R2_XORPEN, [](COLORREF p, COLORREF d) { return p ^ d; } },
    { R2_NOTMASKPEN, [](COLORREF p, COLORREF d) { return ~(p & d) & 0xFFFFFFu; } },
    { R2_MASKPEN, [](COLORREF p, COLORREF d) { return p & d; } },
    { R2_NOTXORPEN, [](COLORREF p, COLORREF d) { return ~(p ^ d) & 0xFFFFFFu; } },
    { R2_NOP, [](COLORREF, COLORREF d) { return d; } },
    { R2_MERGENOTPEN, [](COLORREF p, COLORREF d) { return (~p | d) & 0xFFFFFFu; } },
    { R2_COPYPEN, [](COLORREF p, COLORREF) { return p; } },
    { R2_MERGEPENNOT, [](COLORREF p, COLORREF d) { return (p | ~d) & 0xFFFFFFu; } },
    { R2_MERGEPEN, [](COLORREF p, COLORREF d) { return p | d; } },
    { R2_WHITE, [](COLORREF, COLORREF) { return COLORREF { 0xFFFFFF }; } },
};

TEST(RasterOpTest, PenDrawModesCombinePenAndDestination)
{
    platform::testing::TestDesktop desktop;
    for (const Rop2Case& c : kRop2Cases) {
        // A new canvas for each mode, since the result depends on the colour that was there
        // before.
        GdiCanvas canvas(3, 1, kDest);
        HPEN pen = CreatePen(PS_SOLID, 1, kPattern);
        HGDIOBJ old = SelectObject(canvas.Dc(), pen);
        SetROP2(canvas.Dc(), c.code);
        MoveTo(canvas.Dc(), 0, 0);
        // A line leaves out its end point: from 0 to 2 it covers pixels 0 and 1. The third pixel
        // is there to show this.
        LineTo(canvas.Dc(), 2, 0);
        EXPECT_EQ(canvas.At(0, 0), c.formula(kPattern, kDest)) << "R2 code " << c.code;
        EXPECT_EQ(canvas.At(2, 0), kDest) << "the end point stays";
        // Puts the old pen back first, so that the new one is no longer selected when it is
        // deleted.
        SelectObject(canvas.Dc(), old);
        DeleteObject(pen);
    }
}

} // namespace
