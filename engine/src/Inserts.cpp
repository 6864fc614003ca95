// Inserting events: at a cursor, at a timed event's own time, and in time order after every event of
// the same time.

#include "EngineApi.h"

#include "Slots.h"

#include <algorithm>

using namespace engine;

namespace {

// The time lies more than a block's span after the base, or before it.
bool OutOfSpan(const EventBlock& block, uint32_t time)
{
    return time < block.base || time - block.base > kMaxBlockSpan;
}

bool Full(const EventBlock& block)
{
    return block.count >= block.capacity;
}

// A song being read or recorded appends all the time: on an end marker behind an event, in a block
// with room for the time, the event takes the marker's slot and the marker moves on by one.
bool AppendInPlace(EventCursor& cursor, const Event& event, uint32_t time)
{
    EventBlock& block = *cursor.block;
    Event* slot = cursor.current;
    if (!OnEndMarker(cursor) || slot == block.events || Full(block) || OutOfSpan(block, time)
        || SlotTime(block, *slot) > time)
        return false;
    slot[1] = *slot;
    *slot = event;
    slot->offset = static_cast<uint16_t>(time - block.base);
    slot[1].offset = slot->offset;
    ++block.count;
    cursor.current = slot + 1;
    if (block.next)
        StepForward(cursor);
    return true;
}

} // namespace

extern "C" int16_t EngInsertAt(EventCursor* cursor, const Event* event, uint32_t time)
{
    if (!cursor->block || !cursor->current)
        return ENG_NO_EVENT;
    if (AppendInPlace(*cursor, *event, time))
        return 0;
    // A block that starts after the new time: go back onto the previous block's end marker, or make
    // room before the list's first event with an empty first block.
    if (cursor->block->base > time) {
        if (cursor->block->prev) {
            EngCursorBack(cursor);
        } else if (int16_t result = EngBlockSplit(cursor->block, SlotIndex(*cursor->block, cursor->current))) {
            return result;
        }
    }
    // Standing on an end marker before the new time: take the time into this block, or start a new
    // block based on it.
    if (OnEndMarker(*cursor) && CursorTime(*cursor) < time) {
        EventBlock& block = *cursor->block;
        if (cursor->current == block.events) {
            block.base = time;
            cursor->current->offset = 0;
        } else if (!OutOfSpan(block, time) && !Full(block)) {
            cursor->current->offset = static_cast<uint16_t>(time - block.base);
        } else if (int16_t result = EngCursorNewBlock(cursor, time)) {
            return result;
        }
    }
    if (OutOfSpan(*cursor->block, time)) {
        if (int16_t result = EngCursorNewBlock(cursor, time))
            return result;
    }
    if (Full(*cursor->block)) {
        const bool onMarker = OnEndMarker(*cursor);
        if (int16_t result = EngBlockSplit(cursor->block, SlotIndex(*cursor->block, cursor->current)))
            return result;
        if (onMarker)
            StepForward(*cursor);
        if (cursor->block->count == 1)
            cursor->block->base = time;
        cursor->current->offset = static_cast<uint16_t>(time - cursor->block->base);
    }
    // Open the slot under the cursor and store the event there.
    EventBlock& block = *cursor->block;
    Event* slot = cursor->current;
    const bool appending = OnEndMarker(*cursor);
    std::copy_backward(slot, block.events + block.count, block.events + block.count + 1);
    ++block.count;
    *slot = *event;
    slot->offset = static_cast<uint16_t>(time - block.base);
    if (appending)
        slot[1].offset = slot->offset;
    StepForward(*cursor);
    if (OnEndMarker(*cursor) && cursor->block->next)
        StepForward(*cursor);
    return 0;
}

extern "C" int16_t EngInsertEvent(EventCursor* cursor, const TimedEvent* event)
{
    const Event stored = ToEvent(*event);
    return EngInsertAt(cursor, &stored, event->time);
}

extern "C" int16_t EngInsertInOrder(EventCursor* cursor, const TimedEvent* event)
{
    if (EngCursorSeek(cursor, event->time) == 0) {
        // Past every event of the same time, so that equal times keep their order of arrival.
        while (CursorTime(*cursor) == event->time && StepForward(*cursor) == 0) { }
    }
    return EngInsertEvent(cursor, event);
}
