#pragma once
// The bevel painters the rack's panels draw their edges with. They belong to the control library;
// until the rack links it, FramePainters.cpp draws the same bevels here, and switching means
// replacing that one file with calls of the library's FRAMEPAINT, FRAMEDRAW and FRAMEDRAWEXT.

#include "platform/Gdi.h"

inline constexpr WORD FRF_RAISED = 0x0002;
inline constexpr WORD FRF_THIN = 0x0008;

// A bevel in the system colours on the window's client rectangle.
WORD FramePaint(HWND hwnd, HDC dc, WORD flags);
// A bevel with the caller's pens; the rectangle's right and bottom are its last pixels.
void FrameDraw(HDC dc, const RECT* rect, HPEN topLeft, HPEN bottomRight, WORD flags);
// A bevel in the given colours, its third line drawn when `thirdLine` is nonzero.
WORD FrameDrawExt(HDC dc, WORD flags, COLORREF light, COLORREF dark, BOOL thirdLine, const RECT* rect);
