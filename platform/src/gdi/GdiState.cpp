/*
 * Keeps the GDI objects and device contexts in two maps keyed by handle value, with both kinds of
 * value drawn from one allocator. A value is handed back when its entry goes, so the maps and the
 * allocator have to change together. Reset empties the maps, makes a new screen and then builds
 * the stock objects, which AddDc later looks up as the defaults of a new DC. RemoveDc undoes the
 * selections a DC still holds, and the deletion calls depend on that.
 */
#include "gdi/GdiState.h"

#include "kernel/HandleValues.h"

#include <cstring>

namespace platform::gdi {

namespace {

LOGFONT StockFont(int height, int width, int weight, BYTE pitchAndFamily, const char* face)
{
    LOGFONT lf;
    lf.lfHeight = static_cast<SHORT>(height);
    lf.lfWidth = static_cast<SHORT>(width);
    lf.lfWeight = static_cast<SHORT>(weight);
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The 20 colours every palette starts with.
std::vector<PALETTEENTRY> DefaultPaletteEntries()
{
    // COLORREF holds red in its low byte: 0x000080 is dark red and becomes an entry with peRed
    // 0x80 and the other two 0.
    static constexpr COLORREF kColors[] = { 0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
        0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000,
        0xFF00FF, 0xFFFF00, 0xFFFFFF };
    std::vector<PALETTEENTRY> entries;
    for (COLORREF c : kColors)
        entries.push_back(PALETTEENTRY { GetRValue(c), GetGValue(c), GetBValue(c), 0 });
    return entries;
}

} // namespace

GdiState& GdiState::Instance()
{
    static GdiState state;
    return state;
}

GdiState::GdiState() { Reset(DisplayOptions {}); }

void GdiState::Clear()
{
    // The values are only known from the map keys, so they are released before the maps are
    // cleared.
    for (auto& [value, dc] : m_dcs)
        ReleaseHandleValue(value);
    for (auto& [value, record] : m_objects)
        ReleaseHandleValue(value);
    m_dcs.clear();
    m_objects.clear();
    m_stock.clear();
    m_loadedIcons.Clear();
}

void GdiState::ForgetModuleIcons(HMODULE module)
{
    for (HICON icon : m_loadedIcons.Forget(module))
        Remove(icon.value);
}

void GdiState::Reset(const DisplayOptions& options)
{
    // The old objects go first. Otherwise the former stock objects would stay in m_objects and
    // hold their handle values while m_stock named the new ones.
    Clear();
    m_options = options;
    m_screen = Framebuffer(options.width, options.height, false, options.desktopColor);
    CreateStockObjects();
}

void GdiState::CreateStockObjects()
{
    // Index -1 makes an object stock, and so protected from DeleteObject, without an entry that
    // Stock could find. If no handle value is left, Add returns 0 and at() throws.
    auto add = [this](int index, GdiObject object) {
        const WORD value = Add(std::move(object));
        m_objects.at(value)->stock = true;
        if (index >= 0)
            m_stock[index] = value;
        return value;
    };
    add(WHITE_BRUSH, BrushObject { BS_SOLID, 0xFFFFFF, 0, {} });
    add(LTGRAY_BRUSH, BrushObject { BS_SOLID, 0xC0C0C0, 0, {} });
    add(GRAY_BRUSH, BrushObject { BS_SOLID, 0x808080, 0, {} });
    add(DKGRAY_BRUSH, BrushObject { BS_SOLID, 0x404040, 0, {} });
    add(BLACK_BRUSH, BrushObject { BS_SOLID, 0x000000, 0, {} });
    add(NULL_BRUSH, BrushObject { BS_NULL, 0, 0, {} });
    add(WHITE_PEN, PenObject { PS_SOLID, 1, 0xFFFFFF });
    add(BLACK_PEN, PenObject { PS_SOLID, 1, 0x000000 });
    add(NULL_PEN, PenObject { PS_NULL, 1, 0 });
    add(OEM_FIXED_FONT, FontObject { StockFont(12, 8, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal") });
    add(ANSI_FIXED_FONT, FontObject { StockFont(12, 9, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier") });
    add(ANSI_VAR_FONT, FontObject { StockFont(12, 9, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "Helv") });
    const WORD system = add(SYSTEM_FONT, FontObject { StockFont(16, 7, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System") });
    // Two indexes share one font, so both give the same handle.
    m_stock[DEVICE_DEFAULT_FONT] = system;
    add(DEFAULT_PALETTE, PaletteObject { DefaultPaletteEntries() });
    add(SYSTEM_FIXED_FONT, FontObject { StockFont(15, 8, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys") });
    m_defaultBitmap = HBITMAP(add(-1, BitmapObject { Framebuffer(1, 1, true, 0), {} }));
}

// The object is dropped when no value is left. A pointer from Find stays valid while other objects
// are added, and ends with Remove or Clear of its own record.
WORD GdiState::Add(GdiObject object)
{
    const WORD value = AllocateHandleValue();
    if (value != 0)
        m_objects.emplace(value, std::make_unique<GdiRecord>(GdiRecord { std::move(object), false, 0 }));
    return value;
}

GdiRecord* GdiState::Find(WORD value)
{
    auto found = m_objects.find(value);
    return found == m_objects.end() ? nullptr : found->second.get();
}

void GdiState::Remove(WORD value)
{
    // The value is released only if an object was really erased, so a stale value or that of a DC
    // does not free a handle still in use.
    if (m_objects.erase(value) != 0)
        ReleaseHandleValue(value);
}

WORD GdiState::Stock(int index) const
{
    auto found = m_stock.find(index);
    return found == m_stock.end() ? 0 : found->second;
}

// Takes ownership: if no handle value is left, the DC is destroyed on return. The defaults are
// written straight into the attributes, without raising the selections count of those objects.
HDC GdiState::AddDc(std::unique_ptr<DeviceContext> dc)
{
    const WORD value = AllocateHandleValue();
    if (value == 0)
        return {};
    DcAttributes& attr = dc->Attr();
    attr.pen = HPEN(Stock(BLACK_PEN));
    attr.brush = HBRUSH(Stock(WHITE_BRUSH));
    attr.font = HFONT(Stock(SYSTEM_FONT));
    attr.palette = HPALETTE(Stock(DEFAULT_PALETTE));
    if (dc->Kind() == DcKind::Memory)
        attr.bitmap = m_defaultBitmap;
    m_dcs.emplace(value, std::move(dc));
    return HDC(value);
}

DeviceContext* GdiState::FindDc(HDC dc)
{
    auto found = m_dcs.find(dc.value);
    return found == m_dcs.end() ? nullptr : found->second.get();
}

void GdiState::RemoveDc(HDC dc)
{
    auto found = m_dcs.find(dc.value);
    if (found == m_dcs.end())
        return;
    // A reference into the DC itself, so the DC may be erased only after the last use of it.
    const DcAttributes& attr = found->second->Attr();
    // Defaults set by AddDc were not counted, so the count may already be 0 and must not go below
    // it.
    for (WORD value : { attr.pen.value, attr.brush.value, attr.font.value, attr.bitmap.value, attr.palette.value })
        if (GdiRecord* record = Find(value); record && record->selections > 0)
            --record->selections;
    // DeleteObject refuses a bitmap while this field is set; left alone, it would keep the bitmap
    // undeletable after its DC is gone.
    if (auto* bitmap = FindAs<BitmapObject>(attr.bitmap.value); bitmap && bitmap->selectedInto == dc)
        bitmap->selectedInto = {};
    m_dcs.erase(found);
    ReleaseHandleValue(dc.value);
}

} // namespace platform::gdi
