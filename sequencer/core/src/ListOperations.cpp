/*
 * Copies, cuts, shifts and searches timed events through cursors, which the caller attaches except
 * in the whole-list copies. A cut is a copy followed by a deletion, and a shift is a cut whose
 * events are inserted again at their new clocks. The two searches leave the cursor on the event
 * they find. Deletion takes in fromClock and leaves out toClock.
 */
#include "sequencer/core/ListOperations.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TrackEdits.h"
#include "sequencer/core/TrackEventList.h"

#include "engine/EngineImports.h"

#include <cstring>

namespace {

constexpr uint32_t kLastClock = 0xFFFFFFFF;

// Stands on the first event at or after the clock; false when there is none.
bool SeekEvent(EventCursor& cursor, uint32_t clock)
{
    if (EngCursorSeek(&cursor, clock) != 0)
        return false;
    // The seek can stop on an end marker with more events behind it, so one step forward decides
    // whether there is an event.
    return !OnEndMarker(cursor) || StepForward(cursor);
}

// How many of the event's first bytes (data1, data2, data3, the extra field's two) its kind uses.
size_t ComparedBytes(const Event& event)
{
    // These kinds are told apart by the whole status byte, so they must be tested before the
    // channel is masked off below.
    switch (event.status) {
    case EK_METER:
        return 5;
    case EK_TEMPO:
    case EK_KEY:
        return 4;
    default:
        break;
    }
    switch (event.status & 0xF0) {
    case 0x80:
    case 0x90:
        return 5;
    case 0xA0:
    case 0xB0:
    case 0xE0:
        return 2;
    case 0xC0:
    case 0xD0:
        return 1;
    default:
        return 0;
    }
}

} // namespace

EventList* CopyList(EventList& source, EventList* destination)
{
    EventCursor cursor;
    if (EngCursorAttach(&cursor, &source, kLockShared) != 0) {
        // A failed attach deletes the destination too, so the caller must not use it or free it
        // again.
        delete destination;
        return nullptr;
    }
    EventList* copy = CopyRange(cursor, false, 0, kLastClock, destination);
    DetachCursor(cursor, 0);
    return copy;
}

TrackEventList* CopyEventList(TrackEventList* destination, TrackEventList& source)
{
    if (!destination || !CopyList(source, destination))
        return nullptr;
    destination->cachedEnd = source.cachedEnd;
    return destination;
}

void DeleteRange(EventCursor& cursor, uint32_t fromClock, uint32_t toClock)
{
    if (!SeekEvent(cursor, fromClock))
        return;
    // The loop relies on a deletion leaving the cursor on the following event. It steps by itself
    // only when that leaves it on an end marker; stepping each time would skip events.
    while (!OnEndMarker(cursor) && CursorClock(cursor) < toClock) {
        DeleteEventAt(cursor);
        if (OnEndMarker(cursor) && !StepForward(cursor))
            return;
    }
}

EventList* CutRange(EventCursor& cursor, uint32_t fromClock, uint32_t toClock)
{
    EventList* cut = CopyRange(cursor, false, fromClock, toClock, nullptr);
    // Without a copy nothing is deleted, so a failed cut loses no events.
    if (cut)
        DeleteRange(cursor, fromClock, toClock);
    return cut;
}

int16_t ShiftEvents(EventCursor& cursor, uint32_t fromClock, int32_t clocks)
{
    auto* moved = static_cast<SequencerList*>(CutRange(cursor, fromClock, kLastClock));
    if (!moved)
        return ENG_NO_BLOCK;
    EventCursor from;
    int16_t result = EngCursorAttach(&from, moved, kLockShared);
    SeekFirst(from);
    for (bool more = result == 0 && !OnEndMarker(from); more; more = StepForward(from)) {
        const int64_t clock = static_cast<int64_t>(CursorClock(from)) + clocks;
        // Worked out in 64 bits and clamped: clock 100 shifted by -240 gives -140 and becomes 0,
        // where 32 bits would wrap round to a huge clock.
        const auto to = static_cast<uint32_t>(clock < 0 ? 0 : clock > kLastClock ? kLastClock : clock);
        const TimedEvent event = ToTimedEvent(*from.current, to);
        result = EngInsertInOrder(&cursor, &event);
        if (result != 0)
            break;
    }
    DetachCursor(from, 0);
    delete moved;
    return result;
}

bool FindCoveringNote(EventCursor& cursor, uint8_t note, uint32_t clock)
{
    SeekFirst(cursor);
    for (bool more = !OnEndMarker(cursor); more && CursorClock(cursor) <= clock; more = StepForward(cursor)) {
        const Event& event = *cursor.current;
        // A note's extra field is its length, and its end is not covered: a note at 480 with
        // length 240 covers 480 to 719, but not 720.
        if ((event.status & 0xF0) == 0x90 && event.data1 == note && CursorClock(cursor) + event.extra > clock)
            return true;
    }
    return false;
}

bool FindEqualEvent(EventCursor& cursor, const Event& event, uint32_t clock)
{
    const size_t bytes = ComparedBytes(event);
    for (bool more = SeekEvent(cursor, clock); more && CursorClock(cursor) == clock; more = StepForward(cursor)) {
        const Event& stored = *cursor.current;
        // A kind with no compared bytes matches on its status alone, as memcmp over zero bytes
        // reports equality.
        if (stored.status == event.status && std::memcmp(&stored, &event, bytes) == 0)
            return true;
    }
    return false;
}

uint32_t EditFilterBit(const Event& event)
{
    switch (event.status) {
    case EK_TEMPO:
        return kFilterTempo;
    case EK_METER:
        return kFilterMeter;
    case EK_KEY:
        return kFilterKey;
    default:
        break;
    }
    switch (event.status & 0xF0) {
    case 0x80:
    case 0x90:
        return kFilterNotes;
    case 0xA0:
        return kFilterKeyPressure;
    case 0xB0:
        return kFilterController;
    case 0xC0:
        return kFilterProgram;
    case 0xE0:
        return kFilterPitchBend;
    case 0xF0:
        return kFilterSystem;
    default:
        return 0;
    }
}
