#pragma once
// A take being built from channel messages in time order: note-ons wait in its table for their
// note-offs, which give them their durations (the engine's EngPairNoteOff), and a note-off whose
// note-on never came becomes a whole note from the take's start, as a key held before recording
// began. Recording fills one at interrupt time; the song reader builds each track of a file through
// one, and keeps such a note-off of a file away from it. The sequencer core makes them.

#include "engine/EngineHeapObject.h"
#include "engine/EventCursor.h"

#include <cstdint>

class TrackEventList;
class WorkList;

inline constexpr uint16_t kMaxPendingNotes = 255;

class RecordBuffer : public EngineHeapObject {
public:
    // A buffer whose take starts at the clock. Null when memory is short; a buffer that is made but
    // could not get its lists comes back failed.
    [[nodiscard]] static RecordBuffer* Create(uint32_t startClock);
    ~RecordBuffer();
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;

    // Ends every pending note at the end clock (kCurrentClock: the current clock) and hands the take
    // out. Null for a failed buffer, which keeps the take and destroys it with itself.
    [[nodiscard]] TrackEventList* Finish(uint32_t endClock);

    static constexpr uint32_t kCurrentClock = 0xFFFFFFFF;

    struct PendingNote {
        Event* note = nullptr; // the stored note-on, which stays where it is while the take grows at its end
        uint32_t start = 0;
    };

    uint32_t start = 0;
    uint8_t failed = 0;
    WorkList* workList = nullptr; // notes completed out of order
    EventCursor workCursor;
    EventCursor takeCursor;
    TrackEventList* take = nullptr;
    PendingNote pending[kMaxPendingNotes];
    uint16_t pendingCount = 0;
    uint32_t current = 0; // clock of the message being stored

private:
    RecordBuffer() = default;
};
