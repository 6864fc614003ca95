#pragma once
// The round lamp pictures of "Bitmap Button" and "Chk": green, red and blue, lit and unlit, or the
// black ones of a monochrome display in every slot.

#include "platform/Gdi.h"
#include "platform/Text.h"

namespace fadro {

enum LampColour { kGreenLamp = 0, kRedLamp = 1, kBlueLamp = 2 };

struct LampSlots {
    HBITMAP on[3];
    HBITMAP off[3];
};

// Loads the colour's pair on a colour display; on a monochrome one BMPBKON and BMPBKOFF into every
// slot. True when pictures were loaded now (the caller then takes the lamp size from `loaded`).
bool LoadLamps(HINSTANCE instance, bool colour, LampColour which, LampSlots& slots, HBITMAP& loaded);
// Deletes every slot, a handle shared by several slots once, and clears them.
void DeleteLamps(LampSlots& slots);
SIZE BitmapSize(HBITMAP bitmap);
// Copies the bitmap unchanged to (x, y) of the DC; nothing for a null bitmap.
void CopyBitmap(HDC dc, HBITMAP bitmap, int x, int y);

} // namespace fadro
