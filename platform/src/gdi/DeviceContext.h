#pragma once
// One device context: where it draws (the screen at an origin, a bitmap, or nowhere), what it may
// touch there, and the attributes and objects drawing takes from it.

#include "gdi/Framebuffer.h"
#include "gdi/Region.h"
#include "platform/Bitmaps.h"
#include "platform/Text.h"

#include <optional>
#include <vector>

namespace platform::gdi {

enum class DcKind { Display, Memory, Information };

struct DcAttributes {
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int charExtra = 0;
    POINT brushOrg;
    POINT position; // the current position, logical
    int mapMode = MM_TEXT;
    POINT windowOrg;
    POINT viewportOrg;
    SIZE windowExt { 1, 1 };
    SIZE viewportExt { 1, 1 };
    HPEN pen;
    HBRUSH brush;
    HFONT font;
    HBITMAP bitmap; // memory DCs
    HPALETTE palette;
    std::optional<Region> clip; // device units
};

class DeviceContext {
public:
    DeviceContext(DcKind kind, POINT origin, Region visible);

    [[nodiscard]] DcKind Kind() const { return m_kind; }
    DcAttributes& Attr() { return m_attr; }
    [[nodiscard]] const DcAttributes& Attr() const { return m_attr; }

    // The pixels it draws on; null for an information context.
    [[nodiscard]] Framebuffer* Surface() const;
    [[nodiscard]] bool Monochrome() const;
    // Surface position of device (0,0).
    [[nodiscard]] POINT Origin() const { return m_origin; }
    void SetPlacement(POINT origin, Region visible);
    // Where drawing may land, in surface coordinates.
    [[nodiscard]] Region DrawableArea() const;

    [[nodiscard]] POINT ToDevice(POINT logical) const;
    [[nodiscard]] POINT ToLogical(POINT device) const;
    [[nodiscard]] POINT ToSurface(POINT logical) const;
    // A logical rectangle in surface coordinates, ordered.
    [[nodiscard]] RECT ToSurface(const RECT& logical) const;
    // A logical length along x (pen widths, text offsets), in device pixels.
    [[nodiscard]] int ScaleX(int logical) const;
    [[nodiscard]] int ScaleY(int logical) const;

    // A colour as this DC shows it: palette references resolved, black or white on monochrome.
    [[nodiscard]] COLORREF Resolve(COLORREF color) const;

    int Save();
    [[nodiscard]] std::optional<DcAttributes> TakeSaved(int level);

private:
    DcKind m_kind;
    POINT m_origin;
    Region m_visible;
    DcAttributes m_attr;
    std::vector<DcAttributes> m_saved;
};

// Black or white, whichever is nearer by brightness.
[[nodiscard]] COLORREF NearestMono(COLORREF color);

} // namespace platform::gdi
