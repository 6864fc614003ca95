/*
 * Recolours and embosses 32-bit bitmaps and makes pattern brushes. Colour work runs on a copy:
 * ReadPixels fetches it, the caller changes it and WritePixels puts it back. A bitmap of another
 * depth reads as empty, which FixBitmapFace takes as nothing to do and MakeEmbossedBitmap answers
 * with a null handle.
 */
#include "rack/BitmapHelpers.h"

#include "platform/Bitmaps.h"
#include "platform/SystemMetrics.h"

#include <vector>

namespace {

constexpr COLORREF kLightGrey = RGB(0xC0, 0xC0, 0xC0);
constexpr BYTE kColourBits = 32;

HBRUSH g_halftone;

// The pixels of a colour bitmap, one COLORREF each, row by row; empty for any other bitmap.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> values;

    COLORREF& At(int x, int y) { return values[static_cast<size_t>(y * width + x)]; }
};

Pixels ReadPixels(HBITMAP bitmap)
{
    BITMAP info;
    Pixels pixels;
    if (!GetObject(bitmap, sizeof info, &info) || info.bmPlanes * info.bmBitsPixel != kColourBits)
        return pixels;
    pixels.width = info.bmWidth;
    pixels.height = info.bmHeight;
    pixels.values.resize(static_cast<size_t>(info.bmWidth * info.bmHeight));
    // At 32 bits a pixel rows need no padding, so width times height covers the whole bitmap.
    GetBitmapBits(bitmap, static_cast<LONG>(pixels.values.size() * sizeof(COLORREF)), pixels.values.data());
    return pixels;
}

void WritePixels(HBITMAP bitmap, const Pixels& pixels)
{
    SetBitmapBits(bitmap, static_cast<DWORD>(pixels.values.size() * sizeof(COLORREF)), pixels.values.data());
}

} // namespace

// Made on first use and handed to every later caller; a caller that deleted it would leave a dead
// handle here.
HBRUSH CreateHalftoneBrush()
{
    if (!g_halftone)
        g_halftone = CreateMonochromePatternBrush({ 0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00 });
    return g_halftone;
}

HBRUSH CreateMonochromePatternBrush(const BYTE (&rows)[8])
{
    // Rows are padded to a word.
    BYTE padded[16] = {};
    // Each row takes two bytes with the pattern in the first: row 3 goes to byte 6.
    for (size_t row = 0; row < 8; ++row)
        padded[2 * row] = rows[row];
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, padded);
    if (!pattern)
        return HBRUSH();
    HBRUSH brush = CreatePatternBrush(pattern);
    // The brush keeps its own copy of the pattern, so the bitmap can go at once.
    DeleteObject(pattern);
    return brush;
}

void FixBitmapFace(HBITMAP bitmap)
{
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    if (face == kLightGrey)
        return;
    Pixels pixels = ReadPixels(bitmap);
    if (pixels.values.empty())
        return;
    for (COLORREF& pixel : pixels.values)
        if (pixel == kLightGrey)
            pixel = face;
    WritePixels(bitmap, pixels);
}

// The source bitmap is left unchanged, and the caller owns the new one.
HBITMAP MakeEmbossedBitmap(HBITMAP bitmap)
{
    Pixels source = ReadPixels(bitmap);
    if (source.values.empty())
        return HBITMAP();
    HBITMAP embossed = CreateBitmap(source.width, source.height, 1, kColourBits, nullptr);
    if (!embossed)
        return HBITMAP();
    // The top-left pixel defines the background; whatever differs from it counts as shape.
    COLORREF background = source.At(0, 0);
    Pixels result = source;
    for (COLORREF& pixel : result.values)
        pixel = GetSysColor(COLOR_BTNFACE);
    // A lone shape pixel at (3, 3) puts highlight at (4, 4) and shadow at (3, 3). In a solid shape
    // the second pass covers the highlight except along the lower right edges.
    for (int pass = 0; pass < 2; ++pass) {
        // The highlight copy first, one pixel right and down, then the shape over it.
        int shift = pass == 0 ? 1 : 0;
        COLORREF ink = GetSysColor(pass == 0 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
        // The shift is part of the bound, so the last row and column cast no highlight outside the
        // picture.
        for (int y = 0; y + shift < source.height; ++y)
            for (int x = 0; x + shift < source.width; ++x)
                if (source.At(x, y) != background)
                    result.At(x + shift, y + shift) = ink;
    }
    WritePixels(embossed, result);
    return embossed;
}
