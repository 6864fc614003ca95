/*
 * Sets up and tears down the playing state of one track. Create builds the stack of free slots,
 * Attach places the cursor by clock and loads the event under it, and the destructor detaches the
 * cursor.
 */
#include "engine/TrackPlayState.h"

#include "sequencer/core/EngineHeap.h"
#include "sequencer/core/SequencerList.h"

#include "engine/EngineImports.h"
#include "engine/PlayerSteps.h"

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
    // Each slot links to the one below it, 5 to 4.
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

void TrackPlayState::Attach(EventList* events, uint32_t clock)
{
    list = events;
    head = -1;
    // Set before the attach, so a null list or a refused lock leaves the track exhausted.
    next.time = engine::kTrackExhausted;
    if (!events || EngCursorAttach(&cursor, events, kLockShared) != 0)
        return;
    if (clock == 0) {
        SeekFirst(cursor);
    } else if (EngCursorSeek(&cursor, clock) == 0 && OnEndMarker(cursor)) {
        StepForward(cursor);
    }
    engine::LoadEventUnderCursor(*this);
}
