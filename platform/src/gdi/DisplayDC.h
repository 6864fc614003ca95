#pragma once
// What the window manager needs from the GDI: the screen, DCs over a part of it, and the regions
// behind region handles. Window DCs, paint DCs and non-client drawing are made with these.

#include "gdi/Framebuffer.h"
#include "gdi/Region.h"

namespace platform::gdi {

// The desktop's screen (800x600 unless the display was reset to another size).
[[nodiscard]] Framebuffer& Screen();

// A DC on the screen whose logical (0,0) is `origin` (screen coordinates) and whose drawing is
// clipped to `visible` (screen coordinates), with every attribute at its default. Returns 0 when no
// handle is left.
[[nodiscard]] HDC CreateDisplayDC(POINT origin, const Region& visible);
// Changes the origin and the visible area of a display DC that is in use (its window moved).
void UpdateDisplayDC(HDC dc, POINT origin, const Region& visible);
// Deselects nothing the caller selected and frees the DC; its objects stay alive.
void ReleaseDisplayDC(HDC dc);
// True for a DC from CreateDisplayDC that is still alive.
[[nodiscard]] bool IsDisplayDC(HDC dc);

// The region behind a region handle, or null for a handle that is not a live region.
[[nodiscard]] Region* FindRegion(HRGN region);

struct DisplayOptions {
    int width = 800;
    int height = 600;
    // What GetDeviceCaps reports as BITSPIXEL for the screen; below 4 the display counts as
    // monochrome to the programs that ask, though it keeps drawing in colour.
    int bitsPixel = 32;
    // What the screen shows where no window is.
    COLORREF desktopColor = RGB(0, 128, 128);
};

// Frees every GDI object and DC and starts a fresh screen; each test desktop calls it.
void ResetDisplay(const DisplayOptions& options);

} // namespace platform::gdi
