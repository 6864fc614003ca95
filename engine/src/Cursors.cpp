// Cursors: attaching them to lists, moving them and seeking a time.

#include "EngineApi.h"

#include "Slots.h"

#include <algorithm>

using namespace engine;

namespace engine {

// From an end marker this enters the next block's first slot, which may itself be an end marker,
// so callers wanting an event must check. At the list's end the cursor stays put.
int16_t StepForward(EventCursor& cursor)
{
    if (!OnEndMarker(cursor)) {
        ++cursor.current;
        return 0;
    }
    if (!cursor.block->next)
        return ENG_NO_EVENT;
    cursor.block = cursor.block->next;
    cursor.current = cursor.block->events;
    return 0;
}

} // namespace engine

namespace {

bool Placed(const EventCursor* cursor)
{
    return cursor && cursor->block && cursor->current;
}

void PlaceOnFirstSlot(EventCursor& cursor, EventBlock* block)
{
    cursor.block = block;
    cursor.current = block ? block->events : nullptr;
}

// Within the block a seek chose, which is known to reach the time: its first slot at or after it.
void PlaceInBlock(EventCursor& cursor, EventBlock* block, uint32_t time)
{
    cursor.block = block;
    // The base test comes first because time - block->base would wrap for an earlier time. With
    // base 1000 and offsets 0, 40, 40, 90, time 1040 gives sought 40 and the second slot.
    if (block->base > time || block->events[0].offset >= time - block->base) {
        cursor.current = block->events;
        return;
    }
    const uint32_t sought = time - block->base;
    cursor.current = std::lower_bound(block->events, block->events + block->count, sought,
        [](const Event& slot, uint32_t offset) { return slot.offset < offset; });
}

} // namespace

extern "C" int16_t EngCursorAttach(EventCursor* cursor, EventList* list, uint16_t mode)
{
    // Locking first means a refused attach leaves the cursor as it was.
    if (int16_t refused = EngListLock(list, mode))
        return refused;
    cursor->list = list;
    PlaceOnFirstSlot(*cursor, list->first);
    return 0;
}

extern "C" int16_t EngCursorRelock(EventCursor* cursor, uint16_t mode, uint16_t notify)
{
    if (!cursor->list)
        return ENG_LOCKED; // a detached cursor has no list to lock
    // The cursor's own lock has to go first, since an exclusive request is refused while any lock
    // is counted. If the new mode is then refused, the old lock is not taken back.
    if (int16_t released = cursor->list->Release(notify))
        return released;
    return EngListLock(cursor->list, mode);
}

extern "C" int16_t EngCursorBack(EventCursor* cursor)
{
    if (!Placed(cursor))
        return ENG_NO_EVENT;
    if (cursor->current != cursor->block->events) {
        --cursor->current;
        return 0;
    }
    if (!cursor->block->prev)
        return ENG_NO_EVENT;
    cursor->block = cursor->block->prev;
    // The count includes the end marker, so this lands on it; EngCursorPrev steps on past it.
    cursor->current = cursor->block->events + cursor->block->count - 1;
    return 0;
}

extern "C" int16_t EngCursorPrev(EventCursor* cursor)
{
    do {
        if (int16_t result = EngCursorBack(cursor))
            return result;
    } while (OnEndMarker(*cursor));
    return 0;
}

extern "C" int16_t EngCursorSeek(EventCursor* cursor, uint32_t time)
{
    if (!cursor->list || !cursor->list->first)
        return ENG_NO_EVENT;
    if (time == 0) {
        PlaceOnFirstSlot(*cursor, cursor->list->first);
        return OnEndMarker(*cursor) && !cursor->block->next ? ENG_NO_EVENT : 0;
    }
    if (!Placed(cursor))
        PlaceOnFirstSlot(*cursor, cursor->list->first);
    // With times 10, 20, 20 and the cursor on the last, the walk stops at 10 and StepForward
    // returns to the first 20. If the list starts at that time, EngCursorBack fails and no step is
    // due.
    if (CursorTime(*cursor) == time) {
        // Back to the first slot of that time, which may lie in an earlier block.
        while (CursorTime(*cursor) >= time && EngCursorBack(cursor) == 0) { }
        if (CursorTime(*cursor) < time)
            StepForward(*cursor);
        return 0;
    }
    EventBlock* block = cursor->block;
    if (LastTime(*block) >= time) {
        // Several blocks can reach the time; the earliest of them holds its first slot.
        while (block->prev && LastTime(*block->prev) >= time)
            block = block->prev;
    } else {
        while (LastTime(*block) < time) {
            if (!block->next) {
                // Left on the last end marker, from which EngInsertInOrder goes on to insert
                // despite the code returned.
                cursor->block = block;
                cursor->current = block->events + block->count - 1;
                return ENG_NO_EVENT;
            }
            block = block->next;
        }
    }
    PlaceInBlock(*cursor, block, time);
    return 0;
}

extern "C" int16_t EngCursorNewBlock(EventCursor* cursor, uint32_t time)
{
    if (!Placed(cursor))
        return ENG_NO_EVENT;
    // Taken before anything is linked, so a failure leaves list and cursor unchanged.
    EventBlock* block = EngPoolTake();
    if (!block)
        return ENG_NO_BLOCK;
    block->base = time;
    EngLinkBlock(cursor->list, block, cursor->block, 0);
    StepForward(*cursor);
    return 0;
}

// The channel is dropped: 0x83 gives 0x90 and 0xB5 gives 0xB0, while 0xF8 stays whole.
extern "C" uint8_t EngEventKind(const EventCursor* cursor)
{
    if (!Placed(cursor))
        return 0;
    const uint8_t status = cursor->current->status;
    if (status >= 0x80 && status <= 0x9F)
        return 0x90; // note-on and note-off filter alike
    if (status >= 0xA0 && status <= 0xEF)
        return static_cast<uint8_t>(status & 0xF0);
    if (status >= 0xF0 || (status >= 1 && status <= 7))
        return status;
    return 0; // no list holds such a status: no kind
}
