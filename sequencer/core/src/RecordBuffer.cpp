/*
 * Collects a recorded take in two event lists, each reached through an exclusively locked cursor.
 * Create marks the buffer failed when a list or an attachment is missing, and Finish then returns
 * null. A successful Finish hands the take to the caller, so the destructor has just the work list
 * left to delete.
 */
#include "engine/RecordBuffer.h"

#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/WorkList.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TrackEdits.h"

#include "engine/EngineImports.h"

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

TrackEventList* RecordBuffer::Finish(uint32_t endClock)
{
    if (failed)
        return nullptr;
    const uint32_t end = endClock == kCurrentClock ? current : endClock;
    // Notes still pending get their length here, measured to end, before the table is emptied.
    for (uint16_t i = 0; i < pendingCount; ++i)
        pending[i].note->extra = NoteDuration(pending[i].start, end);
    pendingCount = 0;
    DetachCursor(workCursor, 0);
    if (CountEvents(*workList) != 0 && MergeList(takeCursor, workList, 0) != 0) {
        failed = 1;
        return nullptr;
    }
    DetachCursor(takeCursor, 0);
    TrackEventList* handedOut = take;
    // Cleared so that the destructor does not delete the caller's list.
    take = nullptr;
    return handedOut;
}
