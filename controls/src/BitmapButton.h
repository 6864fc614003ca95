#pragma once
// "Bitmap Button": its state, the pictures all buttons share, and its painting.

#include "ColourMessages.h"
#include "Lamps.h"

namespace fadro {

struct BitmapButtonData {
    HBITMAP bitmap; // 0: show the window text
    HFONT font; // 0: the default font
    WORD repeatMs;
    WORD flags; // kPressed, kLatched, kKeyPressed
    ControlColours colours;
};

inline constexpr WORD kPressed = 0x0001;
inline constexpr WORD kLatched = 0x0002;
// Pressed by the space key, which takes no capture: losing the focus must release it too.
inline constexpr WORD kKeyPressed = 0x0004;

struct ButtonPictures {
    LampSlots lamps;
    LampSlots greyLamps; // recoloured for a 0x808080 face
    SIZE lampSize;
    HBITMAP border;
    HBITMAP bottom;
    int count;
    HWND captureHolder;
};

ButtonPictures& Buttons();

void PaintButton(HWND hwnd, HDC dc, const BitmapButtonData& button);
// The focus rectangle, drawn (or, drawn again, removed) on the DC.
void DrawButtonFocus(HWND hwnd, HDC dc, const BitmapButtonData& button);
// A copy of the bitmap engraved into the face: its own size, screen format.
HBITMAP DisabledCopy(HDC dc, HBITMAP bitmap, const ControlColours& colours);

} // namespace fadro
