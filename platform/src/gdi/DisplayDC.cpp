/*
 * Creates, moves and frees display DCs in the shared GdiState, and reaches its screen and regions.
 * UpdateDisplayDC and ReleaseDisplayDC act only on a live DC of kind Display, so other handles are
 * ignored.
 */
#include "gdi/DisplayDC.h"

#include "gdi/GdiState.h"

namespace platform::gdi {

Framebuffer& Screen() { return GdiState::Instance().Screen(); }

HDC CreateDisplayDC(POINT origin, const Region& visible)
{
    return GdiState::Instance().AddDc(std::make_unique<DeviceContext>(DcKind::Display, origin, visible));
}

void UpdateDisplayDC(HDC dc, POINT origin, const Region& visible)
{
    if (DeviceContext* context = FindDc(dc); context && context->Kind() == DcKind::Display)
        context->SetPlacement(origin, visible);
}

void ReleaseDisplayDC(HDC dc)
{
    if (IsDisplayDC(dc))
        GdiState::Instance().RemoveDc(dc);
}

bool IsDisplayDC(HDC dc)
{
    DeviceContext* context = FindDc(dc);
    return context && context->Kind() == DcKind::Display;
}

Region* FindRegion(HRGN region)
{
    // The result points into the region object itself, so it is good only while that object lives.
    auto* object = GdiState::Instance().FindAs<RegionObject>(region.value);
    return object ? &object->region : nullptr;
}

void ResetDisplay(const DisplayOptions& options) { GdiState::Instance().Reset(options); }

} // namespace platform::gdi
