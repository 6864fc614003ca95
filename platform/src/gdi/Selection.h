#pragma once
// Selecting objects into a DC, shared by SelectObject and RestoreDC.

#include "gdi/DeviceContext.h"

namespace platform::gdi {

// Selects the object behind `value` into the DC; returns the object it replaced (for a region, the
// new clipping region's kind), 0 when it cannot be selected.
[[nodiscard]] WORD SelectInto(HDC handle, DeviceContext& dc, WORD value);

// The kind of a region: NULLREGION, SIMPLEREGION or COMPLEXREGION.
[[nodiscard]] int RegionKind(const Region& region);

} // namespace platform::gdi
