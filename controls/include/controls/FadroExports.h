#pragma once
// The library's exported painters and recolouring, the one list of their names, ordinals and
// signatures. FADRO_EXPORT_LIST(FUNCTION) expands FUNCTION(ordinal, name, result, (parameters), (arguments)).
// The window procedures and WEP are exported beside them, by the library itself.

#include "controls/Fadro.h"

// clang-format off
#define FADRO_EXPORT_LIST(FUNCTION) \
    FUNCTION(2, FIXBITMAPCOLORS, void, (HWND button, HBITMAP bitmap), (button, bitmap)) \
    FUNCTION(3, CHANGEBITMAPCOLOR, WORD, (HBITMAP bitmap, COLORREF from, COLORREF to), (bitmap, from, to)) \
    FUNCTION(5, FRAMEPAINT, WORD, (HWND hwnd, HDC dc, WORD flags), (hwnd, dc, flags)) \
    FUNCTION(6, FRAMEPAINTEXT, WORD, \
        (HWND hwnd, HDC dc, WORD flags, COLORREF light, COLORREF dark, WORD thirdLine), \
        (hwnd, dc, flags, light, dark, thirdLine)) \
    FUNCTION(7, FRAMEDRAW, void, (HDC dc, const RECT* rect, HPEN topLeft, HPEN bottomRight, WORD flags), \
        (dc, rect, topLeft, bottomRight, flags)) \
    FUNCTION(8, FRAMEDRAWEXT, WORD, \
        (HDC dc, WORD flags, COLORREF light, COLORREF dark, WORD thirdLine, const RECT* rect), \
        (dc, flags, light, dark, thirdLine, rect)) \
    FUNCTION(9, FRAMECOLOR, WORD, (), ())
// clang-format on
