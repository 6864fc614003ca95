/*
 * Holds the coordinate arithmetic, surface lookup and colour resolution that drawing code asks of
 * a device context. Logical points pass through the window and viewport settings to device units,
 * then the DC's origin moves them onto the surface. The surface and palette are looked up through
 * GdiState on demand, so a handle changed in the attributes takes effect at the next call. Saved
 * attributes form a stack addressed by levels from 1.
 */
#include "gdi/DeviceContext.h"

#include "gdi/GdiState.h"
#include "gdi/RectMath.h"

namespace platform::gdi {

namespace {

// v * num / den rounded half away from zero, in 64 bits.
int Scale(int v, int num, int den)
{
    // A zero divisor leaves the value unscaled instead of dividing by zero.
    if (den == 0)
        return v;
    long long n = static_cast<long long>(v) * num;
    long long d = den;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Half the divisor is added to the magnitude, so both signs round alike: 1 * 1 / 2 gives 1 and
    // -1 * 1 / 2 gives -1.
    return static_cast<int>(n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d));
}

} // namespace

COLORREF NearestMono(COLORREF color)
{
    // The weights add up to 100, so the threshold is 128 on the same scale. Pure green scores
    // 15045 and turns white; pure red scores 7650 and turns black.
    const unsigned brightness = GetRValue(color) * 30u + GetGValue(color) * 59u + GetBValue(color) * 11u;
    return brightness >= 128u * 100u ? 0xFFFFFF : 0;
}

DeviceContext::DeviceContext(DcKind kind, POINT origin, Region visible)
    : m_kind(kind)
    , m_origin(origin)
    , m_visible(std::move(visible))
{
}

Framebuffer* DeviceContext::Surface() const
{
    switch (m_kind) {
    case DcKind::Display:
        return &GdiState::Instance().Screen();
    case DcKind::Memory:
        // A memory DC whose handle finds no bitmap has no surface.
        if (auto* bitmap = GdiState::Instance().FindAs<BitmapObject>(m_attr.bitmap.value))
            return &bitmap->pixels;
        return nullptr;
    case DcKind::Information:
        return nullptr;
    }
    return nullptr;
}

bool DeviceContext::Monochrome() const
{
    const Framebuffer* surface = Surface();
    return surface && surface->Monochrome();
}

void DeviceContext::SetPlacement(POINT origin, Region visible)
{
    m_origin = origin;
    m_visible = std::move(visible);
}

Region DeviceContext::DrawableArea() const
{
    const Framebuffer* surface = Surface();
    if (!surface)
        return {};
    Region area(surface->Bounds());
    if (m_kind == DcKind::Display)
        area.Intersect(m_visible);
    if (m_attr.clip) {
        // The clip is kept in device units, so a copy is moved to surface coordinates; offsetting
        // the stored one would shift it further on each call.
        Region clip = *m_attr.clip;
        clip.Offset(m_origin.x, m_origin.y);
        area.Intersect(clip);
    }
    return area;
}

POINT DeviceContext::ToDevice(POINT p) const
{
    return POINT { Scale(p.x - m_attr.windowOrg.x, m_attr.viewportExt.cx, m_attr.windowExt.cx) + m_attr.viewportOrg.x,
        Scale(p.y - m_attr.windowOrg.y, m_attr.viewportExt.cy, m_attr.windowExt.cy) + m_attr.viewportOrg.y };
}

POINT DeviceContext::ToLogical(POINT p) const
{
    return POINT { Scale(p.x - m_attr.viewportOrg.x, m_attr.windowExt.cx, m_attr.viewportExt.cx) + m_attr.windowOrg.x,
        Scale(p.y - m_attr.viewportOrg.y, m_attr.windowExt.cy, m_attr.viewportExt.cy) + m_attr.windowOrg.y };
}

POINT DeviceContext::ToSurface(POINT logical) const
{
    const POINT d = ToDevice(logical);
    return POINT { d.x + m_origin.x, d.y + m_origin.y };
}

RECT DeviceContext::ToSurface(const RECT& logical) const
{
    const POINT a = ToSurface(POINT { logical.left, logical.top });
    const POINT b = ToSurface(POINT { logical.right, logical.bottom });
    // A negative extent can swap the mapped corners, so they are put in order.
    return Normalized(RECT { a.x, a.y, b.x, b.y });
}

int DeviceContext::ScaleX(int logical) const
{
    // Lengths ignore the origins and drop the sign that a flipped axis gives.
    const int v = Scale(logical, m_attr.viewportExt.cx, m_attr.windowExt.cx);
    return v < 0 ? -v : v;
}

int DeviceContext::ScaleY(int logical) const
{
    const int v = Scale(logical, m_attr.viewportExt.cy, m_attr.windowExt.cy);
    return v < 0 ? -v : v;
}

COLORREF DeviceContext::Resolve(COLORREF color) const
{
    COLORREF rgb = color & 0x00FFFFFF;
    if ((color >> 24) == 0x01) {
        if (auto* palette = GdiState::Instance().FindAs<PaletteObject>(m_attr.palette.value);
            palette && !palette->entries.empty()) {
            // The low 16 bits are a palette index; one past the end falls back to entry 0.
            const PALETTEENTRY& e = palette->entries[(color & 0xFFFF) < palette->entries.size() ? (color & 0xFFFF) : 0];
            rgb = RGB(e.peRed, e.peGreen, e.peBlue);
        }
    }
    return Monochrome() ? NearestMono(rgb) : rgb;
}

int DeviceContext::Save()
{
    // The full attribute set is copied, including the clip.
    m_saved.push_back(m_attr);
    return static_cast<int>(m_saved.size());
}

std::optional<DcAttributes> DeviceContext::TakeSaved(int level)
{
    const int count = static_cast<int>(m_saved.size());
    // With 3 levels saved, -1 becomes 3 and -3 becomes 1; -4 becomes 0 and is refused.
    if (level < 0)
        level = count + 1 + level;
    if (level < 1 || level > count)
        return std::nullopt;
    // The copy has to come before the resize, which destroys this entry and the later ones.
    DcAttributes restored = m_saved[static_cast<size_t>(level - 1)];
    m_saved.resize(static_cast<size_t>(level - 1));
    return restored;
}

} // namespace platform::gdi
