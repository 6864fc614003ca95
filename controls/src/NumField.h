#pragma once
// "Num": its state, the text of its value, and its painting.

#include "ColourMessages.h"

#include "platform/Text.h"

namespace fadro {

struct NumData {
    LONG min;
    LONG max;
    LONG value;
    WORD pixelsPerStep;
    RECT textRect;
    HFONT font;
    int16_t page;
    ControlColours colours;
};

struct NumPictures {
    HBITMAP spin;
    SIZE spinSize;
    int count;
};

NumPictures& NumFields();

// The value as the field shows it; the length of the full text.
int ValueText(HWND hwnd, const NumData& field, char* text, int size);
void PaintNum(HWND hwnd, HDC dc, NumData& field);

} // namespace fadro
