// Creating and deleting DCs, their attributes and their mapping between logical and device units.

#include "gdi/GdiState.h"
#include "gdi/Selection.h"
#include "kernel/files/AsciiCase.h"

namespace {

using namespace platform::gdi;

// Sets one attribute and returns its old value, or `failed` for a bad DC.
template <class T>
T Exchange(HDC dc, T DcAttributes::*member, T value, T failed)
{
    // T is deduced from the member, the value and the failure result together, so all three must
    // have the same type; this is why callers write UINT { 0 } rather than 0.
    DeviceContext* context = FindDc(dc);
    if (!context)
        return failed;
    T old = context->Attr().*member;
    context->Attr().*member = value;
    return old;
}

template <class T>
T Read(HDC dc, T DcAttributes::*member, T failed)
{
    const DeviceContext* context = FindDc(dc);
    return context ? context->Attr().*member : failed;
}

// The x value goes in the low word and y in the high word, each cut to 16 bits: (1, -1) packs to
// 0xFFFF0001.
DWORD Pack(POINT p) { return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }
DWORD Pack(SIZE s) { return MAKELONG(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy)); }

HDC CreateScreenContext(LPCSTR driver, DcKind kind)
{
    // Only the name DISPLAY, in any letter case, gives a context; a null or different driver gives
    // a null handle.
    if (!driver || !platform::EqualIgnoringAsciiCase(driver, "DISPLAY"))
        return {};
    const Framebuffer& screen = GdiState::Instance().Screen();
    // The visible region is the whole screen for both kinds, but an information context has no
    // surface, so its drawable area is still empty.
    return GdiState::Instance().AddDc(std::make_unique<DeviceContext>(kind, POINT {}, Region(screen.Bounds())));
}

// The isotropic mode keeps one scale on both axes: the viewport extent shrinks on the axis that
// would stretch more.
void KeepIsotropic(DcAttributes& attr)
{
    // A zero window extent would be a divisor below.
    if (attr.mapMode != MM_ISOTROPIC || attr.windowExt.cx == 0 || attr.windowExt.cy == 0)
        return;
    // Cross products compare the two scales, viewport over window, without dividing. With a window
    // of 100 by 100 and a viewport of 300 by 200 they are 30000 and 20000, so x has the larger
    // scale and its extent becomes 20000 / 100 = 200. The signs are put back afterwards, so an
    // axis keeps its direction.
    const long long sx = static_cast<long long>(attr.viewportExt.cx) * attr.windowExt.cy;
    const long long sy = static_cast<long long>(attr.viewportExt.cy) * attr.windowExt.cx;
    const long long ax = sx < 0 ? -sx : sx;
    const long long ay = sy < 0 ? -sy : sy;
    if (ax > ay)
        attr.viewportExt.cx = static_cast<int>(
            (attr.viewportExt.cx < 0 ? -1 : 1) * ay / (attr.windowExt.cy < 0 ? -attr.windowExt.cy : attr.windowExt.cy));
    else if (ay > ax)
        attr.viewportExt.cy = static_cast<int>(
            (attr.viewportExt.cy < 0 ? -1 : 1) * ax / (attr.windowExt.cx < 0 ? -attr.windowExt.cx : attr.windowExt.cx));
}

// The fixed extents of the metric modes at 96 pixels per inch, y growing upwards.
void SetModeExtents(DcAttributes& attr)
{
    struct Units {
        int mode;
        int perInch;
    };
    static constexpr Units kUnits[] = { { MM_LOMETRIC, 254 }, { MM_HIMETRIC, 2540 }, { MM_LOENGLISH, 100 },
        { MM_HIENGLISH, 1000 }, { MM_TWIPS, 1440 } };
    if (attr.mapMode == MM_TEXT) {
        attr.windowExt = SIZE { 1, 1 };
        attr.viewportExt = SIZE { 1, 1 };
        return;
    }
    // In MM_LOENGLISH, 100 logical units cover 96 pixels, and the negative y extent makes y grow
    // upwards. The isotropic and anisotropic modes match no entry and keep the extents they had.
    for (const Units& u : kUnits)
        if (u.mode == attr.mapMode) {
            attr.windowExt = SIZE { u.perInch, u.perInch };
            attr.viewportExt = SIZE { 96, -96 };
        }
}

// Extents change only in the scalable modes.
DWORD SetExtent(HDC dc, SIZE DcAttributes::*member, int x, int y)
{
    DeviceContext* context = FindDc(dc);
    // Zero extents are refused because the mapping divides by them. A stored extent is never zero
    // on this path, so a result of 0 signals failure unless both packed words truncate to zero.
    if (!context || x == 0 || y == 0)
        return 0;
    DcAttributes& attr = context->Attr();
    const SIZE old = attr.*member;
    if (attr.mapMode == MM_ISOTROPIC || attr.mapMode == MM_ANISOTROPIC) {
        // The new extent is stored first, then KeepIsotropic may shrink the viewport to fit it. In
        // the fixed modes nothing changes, yet the current extent is still returned.
        attr.*member = SIZE { x, y };
        KeepIsotropic(attr);
    }
    return Pack(old);
}

BOOL MoveOrigin(HDC dc, POINT DcAttributes::*member, POINT to, bool relative, POINT* old)
{
    DeviceContext* context = FindDc(dc);
    if (!context)
        return FALSE;
    POINT& origin = context->Attr().*member;
    // The old origin is copied out before the update, since `origin` refers to the live attribute.
    // Offsetting (10, 20) by (5, -5) stores (15, 15) and reports (10, 20).
    if (old)
        *old = origin;
    origin = relative ? POINT { origin.x + to.x, origin.y + to.y } : to;
    return TRUE;
}

BOOL MapPoints(HDC dc, POINT* points, int count, bool toLogical)
{
    const DeviceContext* context = FindDc(dc);
    // A null array is accepted when the count is zero or negative, as the loop then never touches
    // it.
    if (!context || (!points && count > 0))
        return FALSE;
    // Points are converted in place, so the caller's input is overwritten.
    for (int i = 0; i < count; ++i)
        points[i] = toLogical ? context->ToLogical(points[i]) : context->ToDevice(points[i]);
    return TRUE;
}

} // namespace

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void*) { return CreateScreenContext(driver, DcKind::Display); }

HDC CreateIC(LPCSTR driver, LPCSTR, LPCSTR, const void*) { return CreateScreenContext(driver, DcKind::Information); }

HDC CreateCompatibleDC(HDC dc)
{
    // A null handle is accepted, but a non-null one has to name an existing DC. Its attributes are
    // not copied: the new DC starts with the defaults.
    if (dc && !FindDc(dc))
        return {};
    // The empty visible region does no harm, because DrawableArea applies that region to display
    // contexts only.
    return GdiState::Instance().AddDc(std::make_unique<DeviceContext>(DcKind::Memory, POINT {}, Region {}));
}

BOOL DeleteDC(HDC dc)
{
    if (!FindDc(dc))
        return FALSE;
    GdiState::Instance().RemoveDc(dc);
    return TRUE;
}

int SaveDC(HDC dc)
{
    DeviceContext* context = FindDc(dc);
    // Saved levels start at 1, which leaves 0 free to mean a bad DC.
    return context ? context->Save() : 0;
}

BOOL RestoreDC(HDC dc, int savedDc)
{
    DeviceContext* context = FindDc(dc);
    if (!context)
        return FALSE;
    // This also discards the chosen level and those saved after it, so a level can be restored
    // once. A negative level counts back from the newest, -1 being the last save.
    std::optional<DcAttributes> saved = context->TakeSaved(savedDc);
    if (!saved)
        return FALSE;
    // Objects go back through SelectInto rather than by plain assignment of their handles. Zero
    // handles are skipped, leaving the current object of that kind selected.
    for (WORD value : { saved->pen.value, saved->brush.value, saved->font.value, saved->bitmap.value,
             saved->palette.value })
        if (value)
            (void)SelectInto(dc, *context, value);
    DcAttributes& attr = context->Attr();
    // The handles now in the DC are copied into the saved set before it replaces everything, so
    // the assignment below keeps what the selection left in place. Colours, mapping, clip and the
    // other attributes come from the saved state.
    saved->pen = attr.pen;
    saved->brush = attr.brush;
    saved->font = attr.font;
    saved->bitmap = attr.bitmap;
    saved->palette = attr.palette;
    attr = std::move(*saved);
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index)
{
    // The handle is only checked for existence; the answers come from the global options and are
    // the same for a memory DC.
    if (!FindDc(dc))
        return 0;
    const GdiState& state = GdiState::Instance();
    const int bits = state.Options().bitsPixel;
    const int width = state.Options().width;
    const int height = state.Options().height;
    switch (index) {
    case DRIVERVERSION:
        return 0x030A;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // Pixels become millimetres at 96 per inch, with 25.4 mm to the inch: 640 * 254 / 960
        // gives 169, rounded down.
        return width * 254 / 960;
    case VERTSIZE:
        return height * 254 / 960;
    case HORZRES:
        return width;
    case VERTRES:
        return height;
    case BITSPIXEL:
        return bits;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
        return -1;
    case NUMFONTS:
        return 0;
    case NUMCOLORS:
        // A depth of 8 gives 256 colours; deeper displays report -1.
        return bits <= 8 ? (1 << bits) : -1;
    case CLIPCAPS:
        return CP_RECTANGLE;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        // The diagonal of the 36 by 36 aspect above, about 50.9, rounded up.
        return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case COLORRES:
        return bits < 24 ? bits : 24;
    default:
        return 0;
    }
}

COLORREF SetTextColor(HDC dc, COLORREF color) { return Exchange(dc, &DcAttributes::textColor, color, CLR_INVALID); }
// A bad DC reads as 0, which is also black, so this result alone can't show failure.
COLORREF GetTextColor(HDC dc) { return Read(dc, &DcAttributes::textColor, COLORREF { 0 }); }
COLORREF SetBkColor(HDC dc, COLORREF color) { return Exchange(dc, &DcAttributes::bkColor, color, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return Read(dc, &DcAttributes::bkColor, COLORREF { 0 }); }

int SetBkMode(HDC dc, int mode)
{
    // Both valid modes are nonzero, so 0 can stand for a refused mode or a bad DC.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return Exchange(dc, &DcAttributes::bkMode, mode, 0);
}
int GetBkMode(HDC dc) { return Read(dc, &DcAttributes::bkMode, 0); }

int SetROP2(HDC dc, int drawMode)
{
    // The drawing modes are consecutive, so one range check covers them.
    if (drawMode < R2_BLACK || drawMode > R2_WHITE)
        return 0;
    return Exchange(dc, &DcAttributes::rop2, drawMode, 0);
}
int GetROP2(HDC dc) { return Read(dc, &DcAttributes::rop2, 0); }

int SetPolyFillMode(HDC dc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return Exchange(dc, &DcAttributes::polyFillMode, mode, 0);
}
int GetPolyFillMode(HDC dc) { return Read(dc, &DcAttributes::polyFillMode, 0); }

int SetStretchBltMode(HDC dc, int mode) { return Exchange(dc, &DcAttributes::stretchMode, mode, 0); }
int GetStretchBltMode(HDC dc) { return Read(dc, &DcAttributes::stretchMode, 0); }

DWORD SetBrushOrg(HDC dc, int x, int y) { return Pack(Exchange(dc, &DcAttributes::brushOrg, POINT { x, y }, POINT {})); }
DWORD GetBrushOrg(HDC dc) { return Pack(Read(dc, &DcAttributes::brushOrg, POINT {})); }

UINT SetTextAlign(HDC dc, UINT align) { return Exchange(dc, &DcAttributes::textAlign, align, UINT { 0 }); }
UINT GetTextAlign(HDC dc) { return Read(dc, &DcAttributes::textAlign, UINT { 0 }); }
// Zero is the default spacing, so failure is reported as 0x8000 instead.
int SetTextCharacterExtra(HDC dc, int extra) { return Exchange(dc, &DcAttributes::charExtra, extra, 0x8000); }
int GetTextCharacterExtra(HDC dc) { return Read(dc, &DcAttributes::charExtra, 0x8000); }

COLORREF GetNearestColor(HDC dc, COLORREF color)
{
    const DeviceContext* context = FindDc(dc);
    return context ? context->Resolve(color) : CLR_INVALID;
}

int SetMapMode(HDC dc, int mode)
{
    DeviceContext* context = FindDc(dc);
    // Mapping modes run consecutively from MM_TEXT to MM_ANISOTROPIC.
    if (!context || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    DcAttributes& attr = context->Attr();
    const int old = attr.mapMode;
    attr.mapMode = mode;
    // The extents must follow the mode, since conversions read only extents and origins. Origins
    // stay as they were, and a scalable mode starts from the previous mode's extents.
    SetModeExtents(attr);
    return old;
}
int GetMapMode(HDC dc) { return Read(dc, &DcAttributes::mapMode, 0); }

DWORD SetViewportOrg(HDC dc, int x, int y)
{
    // An old origin of (0, 0) packs to 0, just like a bad DC; SetViewportOrgEx tells the two
    // apart.
    return Pack(Exchange(dc, &DcAttributes::viewportOrg, POINT { x, y }, POINT {}));
}
DWORD SetWindowOrg(HDC dc, int x, int y) { return Pack(Exchange(dc, &DcAttributes::windowOrg, POINT { x, y }, POINT {})); }
DWORD GetViewportOrg(HDC dc) { return Pack(Read(dc, &DcAttributes::viewportOrg, POINT {})); }
DWORD GetWindowOrg(HDC dc) { return Pack(Read(dc, &DcAttributes::windowOrg, POINT {})); }

DWORD SetViewportExt(HDC dc, int x, int y) { return SetExtent(dc, &DcAttributes::viewportExt, x, y); }
DWORD SetWindowExt(HDC dc, int x, int y) { return SetExtent(dc, &DcAttributes::windowExt, x, y); }

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old)
{
    return MoveOrigin(dc, &DcAttributes::viewportOrg, POINT { x, y }, false, old);
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old)
{
    return MoveOrigin(dc, &DcAttributes::windowOrg, POINT { x, y }, false, old);
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old)
{
    return MoveOrigin(dc, &DcAttributes::viewportOrg, POINT { dx, dy }, true, old);
}
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old)
{
    return MoveOrigin(dc, &DcAttributes::windowOrg, POINT { dx, dy }, true, old);
}

BOOL DPtoLP(HDC dc, POINT* points, int count) { return MapPoints(dc, points, count, true); }
BOOL LPtoDP(HDC dc, POINT* points, int count) { return MapPoints(dc, points, count, false); }
