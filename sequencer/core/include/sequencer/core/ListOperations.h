#pragma once
// Edits of whole lists and clock ranges beyond the track edits: copies, cuts, deleting and moving
// ranges, finding a sounding note or an equal event, and the edit-filter bit of an event's kind.
// Window code only; a cursor handed in must be locked for writing where the list is changed.

#include "engine/EventCursor.h"

#include <cstdint>

class EventList;
class TrackEventList;

// Edit-filter bits by event kind.
inline constexpr uint32_t kFilterNotes = 0x00000001;
inline constexpr uint32_t kFilterTempo = 0x00000100;
inline constexpr uint32_t kFilterMeter = 0x00000200;
inline constexpr uint32_t kFilterKey = 0x00008000;
inline constexpr uint32_t kFilterKeyPressure = 0x00020000;
inline constexpr uint32_t kFilterPitchBend = 0x00080000;
inline constexpr uint32_t kFilterProgram = 0x00100000;
inline constexpr uint32_t kFilterSystem = 0x00200000;
inline constexpr uint32_t kFilterController = 0x00400000;

// Every event of the source into the destination, or a new WorkList when it is null. Null, the
// destination destroyed, when an event cannot be inserted or the source cannot be read.
[[nodiscard]] EventList* CopyList(EventList& source, EventList* destination);
// A track's list copied into the destination, which takes over the source's cached end. Null, the
// destination destroyed, as CopyList.
[[nodiscard]] TrackEventList* CopyEventList(TrackEventList* destination, TrackEventList& source);

// Deletes the events from the first at or after the from clock while they lie before the to clock.
void DeleteRange(EventCursor& cursor, uint32_t fromClock, uint32_t toClock);
// The range copied into a new WorkList, then deleted. Null, nothing deleted, when the copy fails.
[[nodiscard]] EventList* CutRange(EventCursor& cursor, uint32_t fromClock, uint32_t toClock);
// Moves every event at or after the clock by a signed number of clocks; events moved before clock 0
// land on it. 0, or the engine's code of an insert that failed (the events not yet put back are lost
// with the scratch list).
[[nodiscard]] int16_t ShiftEvents(EventCursor& cursor, uint32_t fromClock, int32_t clocks);

// Puts the cursor on the note-on of the pitch (any channel) whose duration covers the clock. False,
// the cursor moved, when there is none.
[[nodiscard]] bool FindCoveringNote(EventCursor& cursor, uint8_t note, uint32_t clock);
// Puts the cursor on an event at the clock equal to the given one: the same status and the same data
// bytes its kind uses. False when there is none.
[[nodiscard]] bool FindEqualEvent(EventCursor& cursor, const Event& event, uint32_t clock);
// The edit-filter bit of the event's kind; 0 for a kind no filter names.
[[nodiscard]] uint32_t EditFilterBit(const Event& event);
