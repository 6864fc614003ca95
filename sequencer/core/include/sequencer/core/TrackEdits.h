#pragma once
// The sequencer's own edits of the engine's event lists: merging one list into another with a time
// offset, removing the event under a cursor while keeping every block's invariants, and copying a
// clock range into a scratch list.

#include "engine/EventCursor.h"

#include <cstdint>

class EventList;

// Inserts every event of the source, its clock moved by the offset, into the target cursor's list,
// which the caller holds locked for writing; events of equal time go after those already there. A
// null source gives 0. 0, or the first error (a refused source lock, an insert the engine could not
// make: the events merged before it stay).
[[nodiscard]] int16_t MergeList(EventCursor& target, EventList* source, uint32_t offset);

// Removes the event under a write-locked cursor, which then stands on the event that followed it.
// An emptied block is given back to the engine unless it is the list's only one. Returns 0.
int16_t DeleteEventAt(EventCursor& cursor);

// Copies the events from the from clock (with firstNote, from the first note-on before the to clock)
// up to the to clock into the destination, or a new WorkList when it is null. Null, the destination
// destroyed, when an event cannot be inserted or no list can be made.
[[nodiscard]] EventList* CopyRange(
    EventCursor& source, bool firstNote, uint32_t fromClock, uint32_t toClock, EventList* destination);
