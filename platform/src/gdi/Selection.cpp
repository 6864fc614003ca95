/*
 * Puts GDI objects into a device context's attributes and keeps their records in step. SelectInto
 * picks the slot from the type of the object found, and Swap moves the selection count from the
 * old object to the new one. Regions differ: the DC takes a copy and nothing is counted.
 */
#include "gdi/Selection.h"

#include "gdi/GdiState.h"

namespace platform::gdi {

namespace {

// Moves a selection from `slot`'s object to `value`'s; returns the old one.
template <class Handle>
WORD Swap(Handle& slot, WORD value)
{
    GdiState& state = GdiState::Instance();
    const WORD old = slot.value;
    if (GdiRecord* previous = state.Find(old); previous && previous->selections > 0)
        --previous->selections;
    // `value` must have a record, which SelectInto has checked. Reselecting the same object takes
    // its count down and up again.
    ++state.Find(value)->selections;
    slot = Handle(value);
    return old;
}

} // namespace

int RegionKind(const Region& region)
{
    if (region.IsEmpty())
        return NULLREGION;
    // Region stores a plain rectangle as one entry, so the list size tells the kinds apart.
    return region.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

WORD SelectInto(HDC handle, DeviceContext& dc, WORD value)
{
    GdiState& state = GdiState::Instance();
    GdiRecord* record = state.Find(value);
    if (!record)
        return 0;
    DcAttributes& attr = dc.Attr();
    if (std::holds_alternative<PenObject>(record->object))
        return Swap(attr.pen, value);
    if (std::holds_alternative<BrushObject>(record->object))
        return Swap(attr.brush, value);
    if (std::holds_alternative<FontObject>(record->object))
        return Swap(attr.font, value);
    if (std::holds_alternative<PaletteObject>(record->object))
        return Swap(attr.palette, value);
    if (auto* region = std::get_if<RegionObject>(&record->object)) {
        attr.clip = region->region;
        return static_cast<WORD>(RegionKind(region->region));
    }
    if (auto* bitmap = std::get_if<BitmapObject>(&record->object)) {
        // A bitmap lives in one memory DC at a time.
        if (dc.Kind() != DcKind::Memory || (bitmap->selectedInto && bitmap->selectedInto != handle))
            return 0;
        // The old bitmap is released before the new one is marked: when both are the same, the
        // other order would wipe the fresh mark.
        if (auto* old = state.FindAs<BitmapObject>(attr.bitmap.value); old && old->selectedInto == handle)
            old->selectedInto = {};
        // Stock bitmaps stay unmarked, so several memory DCs can hold one at once.
        if (!record->stock)
            bitmap->selectedInto = handle;
        return Swap(attr.bitmap, value);
    }
    return 0;
}

} // namespace platform::gdi
