/*
 * Walks a track's event list one event at a time and queues a note-off for each note it meets
 * while slots last. The queue is a chain of indexes through a fixed array, sorted by due clock,
 * with the unused slots on a stack. A caller sets transpose, channel and port, calls Attach, and
 * schedules the first event's note-off itself; LoadNext does both steps for later events.
 */
#include "sequencer/songfile/TrackPlayState.h"

#include "sequencer/core/EngineHeap.h"
#include "sequencer/core/SequencerList.h"

#include "engine/EngineImports.h"

namespace {

constexpr int kHighestNote = 127;
constexpr int kOctave = 12;

} // namespace

// Shifts by whole octaves, rounded up, so the note keeps its name: 130 becomes 118, 140 becomes
// 116 and -1 becomes 11.
uint8_t FoldNote(int note)
{
    if (note > kHighestNote)
        note -= kOctave * ((note - kHighestNote + kOctave - 1) / kOctave);
    if (note < 0)
        note += kOctave * ((-note + kOctave - 1) / kOctave);
    return static_cast<uint8_t>(note);
}

TrackPlayState* TrackPlayState::Create()
{
    auto* state = new TrackPlayState;
    if (!state)
        return nullptr;
    state->freeStack = EngineNewArray<int16_t>(kPendingSlots);
    if (!state->freeStack) {
        delete state;
        return nullptr;
    }
    // The end mark lies at the bottom, so slots 0 to 253 serve and the last slot is never used.
    state->freeStack[0] = -1;
    for (uint16_t i = 1; i < kPendingSlots; ++i)
        state->freeStack[i] = static_cast<int16_t>(i - 1);
    state->stackCount = kPendingSlots;
    return state;
}

TrackPlayState::~TrackPlayState()
{
    DetachCursor(cursor, 1);
    EngineFree(freeStack);
}

int16_t TrackPlayState::PopFreeSlot()
{
    if (stackCount == 0)
        return -1;
    return freeStack[--stackCount];
}

void TrackPlayState::PushFreeSlot(int16_t slot)
{
    if (stackCount < stackCapacity)
        freeStack[stackCount++] = slot;
}

void TrackPlayState::Attach(EventList* events, uint32_t clock)
{
    list = events;
    head = -1;
    next.time = kExhausted;
    if (!events || EngCursorAttach(&cursor, events, kLockShared) != 0)
        return;
    if (clock == 0) {
        SeekFirst(cursor);
    } else if (EngCursorSeek(&cursor, clock) == 0 && OnEndMarker(cursor)) {
        StepForward(cursor);
    }
    LoadEventUnderCursor();
}

void TrackPlayState::LoadEventUnderCursor()
{
    // A block ends in a marker too, so the list is over only at the marker of a block with no
    // successor.
    const bool atEnd = OnEndMarker(cursor) && !cursor.block->next;
    next = ToTimedEvent(*cursor.current, atEnd ? kExhausted : CursorClock(cursor));
    if (next.status >= 0x80) {
        if (channel != kKeepChannel && next.status < 0xF0)
            next.status = static_cast<uint8_t>((next.status & 0xF0u) | channel);
        next.data3 = static_cast<uint8_t>(port);
    }
}

void TrackPlayState::LoadNext()
{
    if (!cursor.list)
        return;
    StepForward(cursor);
    LoadEventUnderCursor();
    ScheduleNoteOff();
}

// Call it once per loaded event: it transposes next in place, and a second call would shift the
// note again and queue a second note-off.
void TrackPlayState::ScheduleNoteOff()
{
    if (next.time == kExhausted || (next.status & 0xF0u) != 0x90u)
        return;
    next.data1 = FoldNote(next.data1 + transpose);
    const int16_t slot = PopFreeSlot();
    if (slot < 0) {
        overflow = kOverflowed;
        return;
    }
    PendingNoteOff& noteOff = slots[slot];
    noteOff.velocity = cursor.current->data3; // the release velocity as stored, not the port put over it
    // A note of length 0 lasts one clock, so its note-off falls after its start.
    noteOff.due = next.time + (next.extra == 0 ? 1u : next.extra);
    noteOff.note = next.data1;
    noteOff.status = static_cast<uint8_t>(next.status - 0x10);
    noteOff.port = static_cast<uint8_t>(port);
    noteOff.next = -1;
    LinkPending(slot);
}

void TrackPlayState::LinkPending(int16_t slot)
{
    const uint32_t due = slots[slot].due;
    // A note-off due at the head's clock goes in front of it. With 10, 20, 30 queued, a new 10
    // becomes the head, while a new 20 lands between 20 and 30.
    if (head < 0 || slots[head].due >= due) {
        slots[slot].next = head;
        head = slot;
        return;
    }
    // Behind the head, a new note-off goes after those due at the same clock.
    int16_t at = head;
    while (slots[at].next >= 0 && slots[slots[at].next].due <= due)
        at = slots[at].next;
    slots[slot].next = slots[at].next;
    slots[at].next = slot;
}

void TrackPlayState::DropHead()
{
    const int16_t slot = head;
    head = slots[slot].next;
    PushFreeSlot(slot);
}
