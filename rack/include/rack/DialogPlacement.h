#pragma once
// Where a template dialog goes on one axis: the owner's corner plus the template's offset, kept on
// the screen but never before 0; a default offset stays the default, a default extent is not kept.

#include "rack/DialogTemplate.h"

#include "platform/Types.h"

#include <algorithm>

inline int PlaceDialogOnAxis(int ownerOrigin, int offset, int extent, int screenExtent)
{
    if (offset == kTemplateDefault)
        return kTemplateDefault;
    int place = ownerOrigin + offset;
    if (extent != kTemplateDefault) {
        place = std::min(place, screenExtent - extent);
        place = std::max(place, 0);
    }
    return place;
}

// Centres the dialog on the screen; a child dialog goes there in its parent's client coordinates.
void CentreDialogOnScreen(HWND dialog);
