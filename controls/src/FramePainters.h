#pragma once
// The bevel painters every control draws its edges with, exported for the client programs too.

#include "controls/FadroExports.h"

#define FADRO_DECLARE_EXPORT(ordinal, name, result, parameters, arguments) extern "C" result name parameters;
FADRO_EXPORT_LIST(FADRO_DECLARE_EXPORT)
#undef FADRO_DECLARE_EXPORT

namespace fadro {

// The sides of a bevel: pens drawn as connected lines, or brushes filled as 1-pixel rectangles.
struct BevelInk {
    HGDIOBJ topLeft;
    HGDIOBJ bottomRight;
    bool brushes = false;
};

// The bevel core on a rectangle whose right and bottom are inclusive; line 0 unless FRF_NOOUTER,
// line 1 unless FRF_THIN, line 2 only with `thirdLine`. Top-left parts first, so the corners take the
// bottom-right colour.
void DrawBevel(HDC dc, const RECT& inclusive, const BevelInk& ink, WORD flags, bool thirdLine);

// Fills the window's client rectangle with the colour, or the shade pattern for CLR_SHADEPATTERN.
void FillControlBackground(HWND hwnd, HDC dc, COLORREF colour);

} // namespace fadro
