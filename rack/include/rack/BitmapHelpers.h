#pragma once
// Painting helpers of the framework: a halftone pattern brush and two ways of fitting a bitmap to
// the button colours of the moment.

#include "platform/Gdi.h"

// The 8x8 pattern 0x88, 0x00, 0x22, 0x00 twice over, made once and kept for the program's run.
HBRUSH CreateHalftoneBrush();
// A new brush of an 8x8 monochrome pattern, its rows given top to bottom; 0 when it cannot be made.
[[nodiscard]] HBRUSH CreateMonochromePatternBrush(const BYTE (&rows)[8]);
// Repaints the light grey (C0C0C0) pixels of a colour bitmap in the button face when that is
// another colour; monochrome bitmaps are left alone.
void FixBitmapFace(HBITMAP bitmap);
// A new bitmap of the same size: the button face where the bitmap has its top-left pixel's colour,
// the shape drawn in the shadow colour with a highlight copy one pixel right and down. 0 when the
// bitmap is not a colour bitmap or the copy cannot be made.
[[nodiscard]] HBITMAP MakeEmbossedBitmap(HBITMAP bitmap);
