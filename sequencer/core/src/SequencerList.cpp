/*
 * Handles the lifetime of event lists and walks them by cursor. A cursor names a list, a block and
 * an event, and an EK_END marker closes the events of a block. StepForward crosses to the next
 * block at that marker, and the counters leave the marker out of a block's count.
 */
#include "sequencer/core/SequencerList.h"

#include "engine/EngineImports.h"

SequencerList::~SequencerList()
{
    if (first)
        EngListDestroy(this, 0);
}

SequencerList* SequencerList::Adopt(SequencerList* list)
{
    // Takes ownership: if creation fails the list is deleted here.
    if (!list)
        return nullptr;
    EngListCreate(list);
    if (!list->first) {
        delete list;
        return nullptr;
    }
    return list;
}

int16_t SequencerList::Unlock(bool& wasWrite)
{
    wasWrite = lockMode == kLockExclusive;
    return EngListUnlock(this);
}

int16_t DetachCursor(EventCursor& cursor, uint16_t notify)
{
    EventList* list = cursor.list;
    if (!list)
        return 0;
    // Cleared before the release, so a second detach returns 0 and does not release twice.
    cursor.list = nullptr;
    return list->Release(notify);
}

uint32_t CursorClock(const EventCursor& cursor)
{
    return cursor.block->base + cursor.current->offset;
}

bool OnEndMarker(const EventCursor& cursor)
{
    return cursor.current->status == EK_END;
}

bool StepForward(EventCursor& cursor)
{
    // Loops so that blocks holding nothing but a marker are passed over; on false the cursor rests
    // on the last marker.
    for (;;) {
        if (!OnEndMarker(cursor)) {
            ++cursor.current;
        } else if (cursor.block->next) {
            cursor.block = cursor.block->next;
            cursor.current = cursor.block->events;
        } else {
            return false;
        }
        if (!OnEndMarker(cursor))
            return true;
    }
}

void SeekFirst(EventCursor& cursor)
{
    cursor.block = cursor.list->first;
    cursor.current = cursor.block->events;
    if (OnEndMarker(cursor))
        StepForward(cursor);
}

namespace {

uint32_t EventsIn(const EventBlock& block)
{
    return block.count > 0 ? block.count - 1u : 0u;
}

} // namespace

uint32_t CountEvents(const EventList& list)
{
    uint32_t events = 0;
    for (const EventBlock* block = list.first; block; block = block->next)
        events += EventsIn(*block);
    return events;
}

bool HoldsSeveralEvents(const EventList& list)
{
    uint32_t events = 0;
    for (const EventBlock* block = list.first; block && events <= 1; block = block->next)
        events += EventsIn(*block);
    return events > 1;
}
