/*
 * Turns a colour or brush into a table of 64 cell colours plus a bit mask of gaps, so drawing code
 * can treat every ink alike. The brush and the DC's colours are resolved once, when the ink is
 * made; Apply then only finds the cell for a surface position and combines its colour with the
 * pixel there.
 */
#include "gdi/Ink.h"

#include "gdi/RasterOps.h"

namespace platform::gdi {

namespace {

// Whether hatch `style` marks the pattern cell (x, y).
bool HatchBit(int style, int x, int y)
{
    switch (style) {
    case HS_HORIZONTAL:
        return y == 4;
    case HS_VERTICAL:
        return x == 4;
    case HS_FDIAGONAL:
        return x == y;
    case HS_BDIAGONAL:
        return x == 7 - y;
    case HS_CROSS:
        return x == 4 || y == 4;
    case HS_DIAGCROSS:
        return x == y || x == 7 - y;
    default:
        return false;
    }
}

} // namespace

Ink Ink::Solid(COLORREF color, int rop2)
{
    Ink ink;
    ink.m_null = false;
    ink.m_rop2 = rop2;
    ink.m_colors.fill(color);
    return ink;
}

Ink Ink::Pattern(COLORREF color, uint64_t gaps, int rop2, POINT origin)
{
    Ink ink = Solid(color, rop2);
    ink.m_gaps = gaps;
    ink.m_origin = origin;
    return ink;
}

Ink Ink::FromBrush(const BrushObject& brush, const DeviceContext& dc, int rop2, bool gapsTransparent)
{
    const DcAttributes& attr = dc.Attr();
    Ink ink;
    switch (brush.style) {
    case BS_SOLID:
        return Solid(dc.Resolve(brush.color), rop2);
    case BS_HATCHED: {
        // All cells start as background; a transparent gap keeps that colour too, but its bit
        // stops it from being used.
        ink = Solid(dc.Resolve(attr.bkColor), rop2);
        const COLORREF line = dc.Resolve(brush.color);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                if (HatchBit(brush.hatch, x, y))
                    ink.m_colors[static_cast<size_t>(y * 8 + x)] = line;
                else if (gapsTransparent)
                    ink.m_gaps |= uint64_t { 1 } << (y * 8 + x);
            }
        break;
    }
    // In a monochrome pattern, zero pixels take the text colour and the others the background
    // colour. Cells outside a smaller pattern stay 0.
    case BS_PATTERN: {
        ink = Solid(0, rop2);
        const Framebuffer& p = brush.pattern;
        const COLORREF zero = dc.Resolve(attr.textColor);
        const COLORREF one = dc.Resolve(attr.bkColor);
        for (int y = 0; y < 8 && y < p.Height(); ++y)
            for (int x = 0; x < 8 && x < p.Width(); ++x) {
                const COLORREF c = p.At(x, y);
                ink.m_colors[static_cast<size_t>(y * 8 + x)] = p.Monochrome() ? (c ? one : zero) : dc.Resolve(c);
            }
        break;
    }
    default:
        return Ink {};
    }
    // The pattern is anchored to the DC's origin plus its brush origin, so it moves with the DC on
    // the surface.
    const POINT origin = dc.Origin();
    ink.m_origin = POINT { origin.x + attr.brushOrg.x, origin.y + attr.brushOrg.y };
    return ink;
}

bool Ink::PatternAt(int x, int y, COLORREF& color) const
{
    // The mask also wraps positions left of or above the origin: -1 & 7 is 7, where % would give
    // -1. With the origin at (1, 1), position (10, 3) falls in cell 2 * 8 + 1 = 17.
    const int cell = ((y - m_origin.y) & 7) * 8 + ((x - m_origin.x) & 7);
    if ((m_gaps >> cell) & 1)
        return false;
    color = m_colors[static_cast<size_t>(cell)];
    return true;
}

uint32_t Ink::Apply(int x, int y, uint32_t dest) const
{
    COLORREF color = 0;
    if (!PatternAt(x, y, color))
        return dest;
    return Rop2(m_rop2, color, dest);
}

} // namespace platform::gdi
