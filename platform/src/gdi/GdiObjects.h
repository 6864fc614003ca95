#pragma once
// The records behind GDI handles: pens, brushes, fonts, bitmaps, regions, palettes and icons.

#include "gdi/Framebuffer.h"
#include "gdi/Region.h"
#include "platform/Text.h"

#include <variant>
#include <vector>

namespace platform::gdi {

struct PenObject {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct BrushObject {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    Framebuffer pattern; // 8x8, BS_PATTERN only; a monochrome one takes the DC's colours
};

struct FontObject {
    LOGFONT logFont;
};

struct BitmapObject {
    Framebuffer pixels;
    HDC selectedInto;
};

struct RegionObject {
    Region region;
};

struct PaletteObject {
    std::vector<PALETTEENTRY> entries;
};

struct IconObject {
    Framebuffer mask; // monochrome: white where the screen shows through
    Framebuffer image;
};

using GdiObject = std::variant<PenObject, BrushObject, FontObject, BitmapObject, RegionObject, PaletteObject, IconObject>;

struct GdiRecord {
    GdiObject object;
    bool stock = false;
    int selections = 0; // DCs holding it selected
};

} // namespace platform::gdi
