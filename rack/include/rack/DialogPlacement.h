#pragma once
// Where a template dialog goes on one axis: the owner's corner plus the template's offset, kept on
// the screen but never before 0; a default offset stays the default, a default extent is not kept.

#include "rack/DialogTemplate.h"

#include "platform/Types.h"

#include <algorithm>

// A start on one axis moved so that the extent lies on the screen, but never before 0.
inline int KeepOnScreen(int place, int extent, int screenExtent)
{
    return std::max(std::min(place, screenExtent - extent), 0);
}

inline int PlaceDialogOnAxis(int ownerOrigin, int offset, int extent, int screenExtent)
{
    if (offset == kTemplateDefault)
        return kTemplateDefault;
    const int place = ownerOrigin + offset;
    return extent == kTemplateDefault ? place : KeepOnScreen(place, extent, screenExtent);
}

// Centres the dialog on the screen; a child dialog goes there in its parent's client coordinates.
void CentreDialogOnScreen(HWND dialog);
