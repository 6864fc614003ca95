#pragma once
// What a drawing call puts on each pixel: one colour or an 8x8 brush pattern, combined with the
// pixel already there by a binary raster operation. Hatch gaps in transparent mode leave pixels.

#include "gdi/DeviceContext.h"
#include "gdi/GdiObjects.h"

#include <array>
#include <cstdint>

namespace platform::gdi {

class Ink {
public:
    // Draws nothing.
    Ink() = default;
    static Ink Solid(COLORREF color, int rop2);
    // The brush as `dc` shows it; `rop2` R2_COPYPEN for plain fills. Hatch gaps take the background
    // colour unless `gapsTransparent`.
    // An 8x8 pattern aligned at `origin`, with bit (y * 8 + x) of `gaps` set where it leaves pixels.
    static Ink Pattern(COLORREF color, uint64_t gaps, int rop2, POINT origin);
    static Ink FromBrush(const BrushObject& brush, const DeviceContext& dc, int rop2, bool gapsTransparent);

    [[nodiscard]] bool IsNull() const { return m_null; }
    // The pattern's colour at a surface position; false in a transparent gap.
    [[nodiscard]] bool PatternAt(int x, int y, COLORREF& color) const;
    // The new value of a pixel at a surface position.
    [[nodiscard]] uint32_t Apply(int x, int y, uint32_t dest) const;

private:
    bool m_null = true;
    int m_rop2 = R2_COPYPEN;
    std::array<uint32_t, 64> m_colors {};
    uint64_t m_gaps = 0; // bit y * 8 + x set where the pattern leaves the pixel
    POINT m_origin;
};

} // namespace platform::gdi
