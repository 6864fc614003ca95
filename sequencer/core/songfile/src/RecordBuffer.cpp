/*
 * Gathers a take of events and turns note-on and note-off pairs into notes with durations. Store
 * appends at the current clock and remembers each note-on in the pending table, where PairNoteOff
 * later finds it and fills in its duration. Finish closes the notes still held, merges in the work
 * list and hands the take out. A set failed flag is never cleared here, and makes Store and Finish
 * refuse.
 */
#include "sequencer/songfile/RecordBuffer.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TrackEdits.h"

#include "engine/EngineImports.h"

namespace {

constexpr uint8_t kHeldReleaseVelocity = 64; // a note's release velocity until a note-off gives one
constexpr uint8_t kLoneNoteVelocity = 100;

} // namespace

// A non-null result can still have failed set, so callers must check both.
RecordBuffer* RecordBuffer::Create(uint32_t startClock)
{
    auto* buffer = new RecordBuffer;
    if (!buffer)
        return nullptr;
    buffer->start = startClock;
    buffer->workList = SequencerList::Create<WorkList>();
    buffer->take = SequencerList::Create<TrackEventList>();
    if (!buffer->workList || !buffer->take || EngCursorAttach(&buffer->takeCursor, buffer->take, kLockExclusive) != 0
        || EngCursorAttach(&buffer->workCursor, buffer->workList, kLockExclusive) != 0)
        buffer->failed = 1;
    return buffer;
}

RecordBuffer::~RecordBuffer()
{
    DetachCursor(takeCursor, 0);
    delete take;
    DetachCursor(workCursor, 0);
    delete workList;
}

bool RecordBuffer::Store(uint8_t status, uint8_t data1, uint8_t data2)
{
    const bool isNoteOn = (status & 0xF0u) == 0x90u;
    if (failed || (isNoteOn && pendingCount == kMaxPendingNotes)) {
        failed = 1;
        return false;
    }
    TimedEvent event;
    event.data1 = data1;
    event.data2 = data2;
    event.data3 = isNoteOn ? kHeldReleaseVelocity : 0;
    event.status = status;
    event.time = current;
    if (EngInsertEvent(&takeCursor, &event) != 0) {
        failed = 1;
        return false;
    }
    if (isNoteOn) {
        // Appending leaves the cursor on the end marker right behind the new event.
        pending[pendingCount++] = PendingNote { takeCursor.current - 1, current };
    }
    return true;
}

int16_t RecordBuffer::PairNoteOff(uint8_t status, uint8_t note, uint8_t velocity)
{
    // Matching goes by note number alone, whatever the channel.
    for (uint16_t i = 0; i < pendingCount; ++i) {
        Event* stored = pending[i].note;
        if (stored->data1 != note)
            continue;
        stored->extra = static_cast<uint16_t>(current - pending[i].start);
        // A note-on status used as a note-off carries no release velocity, so the default of 64
        // stays.
        if (status < 0x90)
            stored->data3 = velocity;
        // The last entry fills the gap, so the table does not stay in the order the notes began.
        pending[i] = pending[--pendingCount];
        return 0;
    }
    // A note-off without a pending note becomes a note held since the start: with start 0 and
    // current 480 it lasts 480 clocks. It goes to the work list because its time lies before
    // events already in the take.
    TimedEvent lone;
    lone.data1 = note;
    lone.data2 = kLoneNoteVelocity;
    lone.data3 = velocity;
    lone.extra = static_cast<uint16_t>(current - start);
    lone.status = static_cast<uint8_t>(0x90u | (status & 0x0Fu));
    lone.time = start;
    const int16_t result = failed ? ENG_NO_BLOCK : EngInsertInOrder(&workCursor, &lone);
    if (result != 0)
        failed = 1;
    return result;
}

TrackEventList* RecordBuffer::Finish(uint32_t endClock)
{
    if (failed)
        return nullptr;
    const uint32_t end = endClock == kCurrentClock ? current : endClock;
    for (uint16_t i = 0; i < pendingCount; ++i)
        pending[i].note->extra = static_cast<uint16_t>(end - pending[i].start);
    pendingCount = 0;
    DetachCursor(workCursor, 0);
    if (CountEvents(*workList) != 0 && MergeList(takeCursor, workList, 0) != 0) {
        failed = 1;
        return nullptr;
    }
    DetachCursor(takeCursor, 0);
    TrackEventList* handedOut = take;
    // The caller now owns the list, so the destructor must not delete it.
    take = nullptr;
    return handedOut;
}
