// Pens, brushes, palettes and the calls common to every GDI object.

#include "gdi/Dib.h"
#include "gdi/GdiState.h"
#include "gdi/Selection.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace platform::gdi;

// When no handle value is left, Add gives 0 and the caller gets a null handle.
template <class Handle>
Handle AddObject(GdiObject object)
{
    return Handle(GdiState::Instance().Add(std::move(object)));
}

// Copies a description into the caller's buffer, at most `size` bytes.
template <class T>
int CopyOut(const T& value, int size, void* buffer)
{
    // Without a buffer the answer is the size needed, and `size` is ignored.
    if (!buffer)
        return static_cast<int>(sizeof(T));
    // Negative sizes are raised to 0 before the cast, which would otherwise turn -1 into a huge
    // count.
    const size_t n = std::min(sizeof(T), static_cast<size_t>(std::max(size, 0)));
    std::memcpy(buffer, &value, n);
    return static_cast<int>(n);
}


} // namespace

HPEN CreatePen(int style, int width, COLORREF color)
{
    // An unknown style falls back to a solid pen instead of failing, and widths below 1 become 1.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        style = PS_SOLID;
    return AddObject<HPEN>(PenObject { style, std::max(width, 1), color });
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    // Only x of the width point counts; GetObject likewise returns 0 for y.
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : HPEN {};
}

HBRUSH CreateSolidBrush(COLORREF color) { return AddObject<HBRUSH>(BrushObject { BS_SOLID, color, 0, {} }); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    // Unlike an unknown pen style, an unknown hatch fails with a null handle.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return {};
    return AddObject<HBRUSH>(BrushObject { BS_HATCHED, color, hatch, {} });
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    const auto* source = GdiState::Instance().FindAs<BitmapObject>(bitmap.value);
    if (!source)
        return {};
    const Framebuffer& from = source->pixels;
    // The brush gets its own copy of the top left 8x8 pixels, so the bitmap may be changed or
    // deleted afterwards. Cells beyond a smaller bitmap stay 0. The copy stays monochrome if the
    // source was, since Ink picks that brush's colours from the DC at drawing time.
    Framebuffer pattern(8, 8, from.Monochrome(), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (x < from.Width() && y < from.Height())
                pattern.Set(x, y, from.At(x, y));
    return AddObject<HBRUSH>(BrushObject { BS_PATTERN, 0, 0, std::move(pattern) });
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return {};
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        return AddObject<HBRUSH>(BrushObject { BS_NULL, 0, 0, {} });
    case BS_HATCHED:
        return CreateHatchBrush(brush->lbHatch, brush->lbColor);
    case BS_PATTERN:
        // For this style lbHatch carries a bitmap handle. The cast restores a value above 0x7FFF
        // that reads as negative in a signed field.
        return CreatePatternBrush(HBITMAP(static_cast<WORD>(brush->lbHatch)));
    default:
        return {};
    }
}

AnyGdiObject GetStockObject(int index) { return AnyGdiObject { GdiState::Instance().Stock(index) }; }

AnyGdiObject SelectObject(HDC dc, HGDIOBJ object)
{
    DeviceContext* context = FindDc(dc);
    if (!context)
        return {};
    return AnyGdiObject { SelectInto(dc, *context, object.value) };
}

BOOL DeleteObject(HGDIOBJ object)
{
    GdiState& state = GdiState::Instance();
    GdiRecord* record = state.Find(object.value);
    // Icons are refused here and go through DestroyIcon, which knows about those loaded from
    // resources.
    if (!record || std::holds_alternative<IconObject>(record->object))
        return FALSE;
    // Tested before the selections, so deleting a stock object reports success and leaves it in
    // place even while a DC uses it.
    if (record->stock)
        return TRUE;
    // An object in use by a DC must stay; RemoveDc lowers this count when the DC goes.
    if (record->selections > 0)
        return FALSE;
    if (auto* bitmap = std::get_if<BitmapObject>(&record->object); bitmap && bitmap->selectedInto)
        return FALSE;
    state.Remove(object.value);
    return TRUE;
}

// Rebuilds the public description from the record, cut to the caller's size. A pattern brush
// reports its style with colour and hatch 0, not its bitmap. Regions and icons give 0, as does an
// unknown handle.
int GetObject(HGDIOBJ object, int size, void* buffer)
{
    GdiRecord* record = GdiState::Instance().Find(object.value);
    if (!record)
        return 0;
    if (auto* pen = std::get_if<PenObject>(&record->object))
        return CopyOut(LOGPEN { static_cast<UINT>(pen->style), POINT { pen->width, 0 }, pen->color }, size, buffer);
    if (auto* brush = std::get_if<BrushObject>(&record->object))
        return CopyOut(LOGBRUSH { brush->style, brush->color, static_cast<SHORT>(brush->hatch) }, size, buffer);
    if (auto* font = std::get_if<FontObject>(&record->object))
        return CopyOut(font->logFont, size, buffer);
    if (auto* bitmap = std::get_if<BitmapObject>(&record->object))
        return CopyOut(DescribeBitmap(bitmap->pixels), size, buffer);
    // A palette gives only its number of entries, as a WORD; GetPaletteEntries reads the colours.
    if (auto* palette = std::get_if<PaletteObject>(&record->object))
        return CopyOut(static_cast<WORD>(palette->entries.size()), size, buffer);
    return 0;
}

// Nothing is reset: the result only tells whether the handle names an object.
BOOL UnrealizeObject(HGDIOBJ object) { return GdiState::Instance().Find(object.value) ? TRUE : FALSE; }

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    if (!palette || palette->palNumEntries == 0)
        return {};
    // The entries follow the header in the caller's memory, palNumEntries of them, and are copied
    // into the object.
    const PALETTEENTRY* first = palette->palPalEntry;
    return AddObject<HPALETTE>(PaletteObject { std::vector<PALETTEENTRY>(first, first + palette->palNumEntries) });
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL)
{
    // SelectObject takes other kinds of object too, so the type is checked first; a pen handle
    // passed here selects nothing.
    if (!GdiState::Instance().FindAs<PaletteObject>(palette.value))
        return {};
    return HPALETTE(SelectObject(dc, palette).value);
}

// No palette is mapped: a known DC reports 0 changed entries, an unknown one 0xFFFF.
UINT RealizePalette(HDC dc) { return FindDc(dc) ? 0 : static_cast<UINT>(0xFFFF); }

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries)
{
    auto* object = GdiState::Instance().FindAs<PaletteObject>(palette.value);
    if (!object)
        return 0;
    const size_t size = object->entries.size();
    if (!entries)
        return static_cast<UINT>(size);
    UINT copied = 0;
    // Stops at the request or at the palette's end, whichever comes first: from entry 18 of 20, a
    // request for 5 copies 2.
    for (; copied < count && start + copied < size; ++copied)
        entries[copied] = object->entries[start + copied];
    return copied;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries)
{
    auto* object = GdiState::Instance().FindAs<PaletteObject>(palette.value);
    // Stock palettes are read-only, because DCs share them as their default. Find cannot return
    // null here, as FindAs has just found the same value.
    if (!object || !entries || GdiState::Instance().Find(palette.value)->stock)
        return 0;
    UINT copied = 0;
    // Existing entries are overwritten, but the palette never grows; the result tells how many
    // fitted.
    for (; copied < count && start + copied < object->entries.size(); ++copied)
        object->entries[start + copied] = entries[copied];
    return copied;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color)
{
    auto* object = GdiState::Instance().FindAs<PaletteObject>(palette.value);
    if (!object || object->entries.empty())
        return 0;
    // Squared distance in RGB, which orders colours just as the root would. Its largest value, 3 *
    // 255 * 255 = 195075, fits an int.
    auto distance = [color](const PALETTEENTRY& e) {
        const int dr = e.peRed - GetRValue(color);
        const int dg = e.peGreen - GetGValue(color);
        const int db = e.peBlue - GetBValue(color);
        return dr * dr + dg * dg + db * db;
    };
    // Of equally near entries the first wins. In the default palette 0x0000F0 gives index 13, pure
    // red, at distance 15 * 15 = 225.
    auto best = std::min_element(object->entries.begin(), object->entries.end(),
        [&](const PALETTEENTRY& a, const PALETTEENTRY& b) { return distance(a) < distance(b); });
    return static_cast<UINT>(best - object->entries.begin());
}
