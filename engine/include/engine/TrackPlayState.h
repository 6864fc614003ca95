#pragma once
// The play state of one track: a cursor on its events, the next event prepared for output with the
// track's channel and transpose applied, and the note-offs its sounding notes still owe, in due
// order. The engine's player steps (engine/PlayerSteps.h) move it on, at interrupt time for a
// playing track and in window code for the song writer, which walks a track through it so that notes
// come out with their note-offs in time order as they would play. The sequencer core makes them.

#include "engine/EngineHeapObject.h"
#include "engine/EventCursor.h"

#include <cstdint>

#pragma pack(push, 1)
struct PendingNoteOff {
    uint8_t velocity = 0;
    uint32_t due = 0; // clocks
    uint8_t note = 0; // after transposition
    uint8_t status = 0; // 0x80 to 0x8F
    uint8_t port = 0;
    int16_t next = -1; // next slot in due order; -1 ends the chain
};
#pragma pack(pop)

inline constexpr uint16_t kPendingSlots = 255;
inline constexpr uint8_t kKeepChannel = 255;
inline constexpr uint8_t kOverflowed = 2;

class TrackPlayState : public EngineHeapObject {
public:
    // Null when memory is short.
    [[nodiscard]] static TrackPlayState* Create();
    // Releases the list with notice when the cursor still holds it.
    ~TrackPlayState();
    TrackPlayState(const TrackPlayState&) = delete;
    TrackPlayState& operator=(const TrackPlayState&) = delete;

    // Holds the list under a shared lock and loads the event at the clock (channel applied, no
    // transposition, no note-off: the player steps' ScheduleNoteOff does that). A null list, or one
    // that is locked for writing, leaves the state exhausted.
    void Attach(EventList* list, uint32_t clock);

    uint8_t overflow = 0;
    PendingNoteOff slots[kPendingSlots];
    int16_t* freeStack = nullptr;
    uint16_t stackCapacity = kPendingSlots;
    uint16_t stackCount = 0;
    EventCursor cursor;
    EventList* list = nullptr;
    int16_t head = -1;
    TimedEvent next;
    int16_t transpose = 0;
    uint16_t port = 0;
    uint8_t channel = kKeepChannel;

private:
    TrackPlayState() = default;
};
