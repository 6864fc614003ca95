// The player operations the engine exports: draining a player's note-offs, muting and restarting one
// track of the running transport, and the due-ordered chain of pending note-offs.

#include "EngineApi.h"

#include "EngineState.h"
#include "Slots.h"
#include "engine/MidiSend.h"
#include "engine/PlayerSteps.h"
#include "engine/Song.h"
#include "engine/TrackPlayState.h"

#include <cstring>

using namespace engine;

namespace {

// A player whose track has events to play.
TrackPlayer* FindPlayerWithEvents(uint16_t track)
{
    TrackPlayer* player = FindPlayer(g_shared, track);
    return player && player->playState && player->playState->list ? player : nullptr;
}

} // namespace

extern "C" uint8_t EngNextNoteOff(TrackPlayer* player)
{
    return NextNoteOff(*player);
}

extern "C" void EngTrackStop(uint16_t track)
{
    TrackPlayer* player = FindPlayerWithEvents(track);
    if (!player)
        return;
    EngLock(1);
    DrainPlayer(g_shared, *player);
    player->state = kPlayerIdle;
    TrackPlayState& state = *player->playState;
    if (EventList* list = state.cursor.list) {
        state.cursor.list = nullptr;
        (void)list->Release(1);
    } else {
        (void)EngCursorAttach(&state.cursor, state.list, kLockShared);
    }
    EngLock(0);
}

extern "C" void EngTrackStart(uint16_t track)
{
    TrackPlayer* player = FindPlayerWithEvents(track);
    const Song* song = g_shared.engSong;
    if (!player || !song || player->state == kPlayerPlaying)
        return;
    TrackPlayState& state = *player->playState;
    if (!state.cursor.list && EngCursorAttach(&state.cursor, state.list, kLockShared) != 0)
        return;
    EngLock(1);
    const uint32_t position = song->transport.clock;
    if (EngCursorSeek(&state.cursor, position) == 0 && OnEndMarker(state.cursor))
        StepForward(state.cursor);
    LoadEventUnderCursor(state);
    ScheduleNoteOff(state);
    // The held message was sent before the track stopped: the player starts from its next event.
    player->lastDue = position;
    player->state = kPlayerPlaying;
    PrepareNextMessage(*player);
    EngLock(0);
}

extern "C" void EngPendingInsert(TrackPlayState* state, PendingNoteOff*, int16_t* slotIndex)
{
    InsertPending(*state, *slotIndex);
}

extern "C" uint8_t EngPendingPop(TrackPlayState* state, uint32_t* due, uint8_t* message)
{
    PlayerMessage popped;
    if (!PopPending(*state, *due, popped))
        return 1;
    std::memcpy(message, &popped, sizeof popped);
    return 0;
}
