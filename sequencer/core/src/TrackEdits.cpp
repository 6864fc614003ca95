/*
 * Copies events between lists and removes single events, working through cursors on chains of
 * blocks. MergeList and CopyRange turn the event under a cursor into one with an absolute clock
 * and hand it to EngInsertInOrder, while DeleteEventAt edits the block's slots itself. The last
 * slot of a block is an end marker, so code that reads an event first makes sure the cursor is not
 * on one.
 */
#include "sequencer/core/TrackEdits.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/WorkList.h"

#include "engine/EngineImports.h"

#include <cstring>

namespace {

bool IsNoteOn(const Event& event)
{
    return (event.status & 0xF0) == 0x90;
}

// Puts a cursor that a seek left on a block's end marker on the next block's first event.
bool OnEventOrNext(EventCursor& cursor)
{
    return !OnEndMarker(cursor) || StepForward(cursor);
}

} // namespace

// Events merged before a refusal stay in the target; a null source counts as success.
int16_t MergeList(EventCursor& target, EventList* source, uint32_t offset)
{
    if (!source)
        return 0;
    EventCursor from;
    if (const int16_t refused = EngCursorAttach(&from, source, kLockShared))
        return refused;
    int16_t result = 0;
    SeekFirst(from);
    for (bool more = !OnEndMarker(from); more; more = StepForward(from)) {
        const TimedEvent event = ToTimedEvent(*from.current, CursorClock(from) + offset);
        result = EngInsertInOrder(&target, &event);
        if (result != 0)
            break;
    }
    DetachCursor(from, 0);
    return result;
}

int16_t DeleteEventAt(EventCursor& cursor)
{
    EventBlock* block = cursor.block;
    if (!OnEndMarker(cursor)) {
        Event* marker = block->events + block->count - 1;
        // With 4 slots and the cursor on slot 1, slots 2 and 3 move down, marker included, and the
        // cursor then stands on the following event.
        std::memmove(cursor.current, cursor.current + 1, static_cast<size_t>(marker - cursor.current) * sizeof(Event));
        --block->count;
    }
    if (!OnEndMarker(cursor))
        return 0;
    if (cursor.current == block->events) {
        EventBlock* next = block->next;
        EventBlock* prev = block->prev;
        if (!next && !prev) {
            block->base = 0;
            cursor.current->offset = 0;
            return 0;
        }
        if (cursor.list && cursor.list->first == block)
            cursor.list->first = next;
        EngBlockDestroy(block, 1);
        cursor.block = next ? next : prev;
        cursor.current = next ? next->events : prev->events + prev->count - 1;
        return 0;
    }
    // The marker takes the offset of the event that is now last.
    cursor.current->offset = (cursor.current - 1)->offset;
    if (block->next) {
        cursor.block = block->next;
        cursor.current = cursor.block->events;
    }
    return 0;
}

// The range is half-open and events keep their clocks. On failure the destination is deleted, even
// one the caller passed in.
EventList* CopyRange(EventCursor& source, bool firstNote, uint32_t fromClock, uint32_t toClock, EventList* destination)
{
    if (!destination)
        destination = SequencerList::Create<WorkList>();
    if (!destination)
        return nullptr;
    EventCursor to;
    if (EngCursorAttach(&to, destination, kLockExclusive) != 0) {
        delete destination;
        return nullptr;
    }
    bool more = EngCursorSeek(&source, fromClock) == 0 && OnEventOrNext(source);
    if (firstNote) {
        while (more && CursorClock(source) < toClock && !IsNoteOn(*source.current))
            more = StepForward(source);
    }
    for (; more && CursorClock(source) < toClock; more = StepForward(source)) {
        const TimedEvent event = ToTimedEvent(*source.current, CursorClock(source));
        if (EngInsertInOrder(&to, &event) != 0) {
            DetachCursor(to, 0);
            delete destination;
            return nullptr;
        }
    }
    DetachCursor(to, 0);
    return destination;
}
