#pragma once
// Reading a block's slots: which one is the end marker, and the times slots stand for.

#include "engine/EventCursor.h"

namespace engine {

// The end marker is always the last used slot.
inline bool IsEndMarker(const EventBlock& block, const Event* slot)
{
    return slot == block.events + block.count - 1;
}

inline uint16_t SlotIndex(const EventBlock& block, const Event* slot)
{
    return static_cast<uint16_t>(slot - block.events);
}

inline uint32_t SlotTime(const EventBlock& block, const Event& slot)
{
    return block.base + slot.offset;
}

// The time of the block's last event, which its end marker repeats (the base when it is empty).
inline uint32_t LastTime(const EventBlock& block)
{
    return SlotTime(block, block.events[block.count - 1]);
}

inline Event EndMarker(uint16_t offset)
{
    Event marker;
    marker.status = EK_END;
    marker.offset = offset;
    return marker;
}

inline uint32_t CursorTime(const EventCursor& cursor)
{
    return SlotTime(*cursor.block, *cursor.current);
}

inline bool OnEndMarker(const EventCursor& cursor)
{
    return IsEndMarker(*cursor.block, cursor.current);
}

// The forward step: to the next slot, or from an end marker to the next block's first slot.
// ENG_NO_EVENT, the cursor unmoved, on the list's last end marker.
int16_t StepForward(EventCursor& cursor);

} // namespace engine
