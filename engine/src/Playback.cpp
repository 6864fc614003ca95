// The clock's side of the engine: the tick behind the timer entry and the operations on track players
// and their pending note-offs. They are the entry points the playback clock builds on; until it
// exists no player runs, so each has nothing to do and returns at once.

#include "EngineApi.h"

extern "C" void EngTimerProc(UINT, UINT, ULONG_PTR, ULONG_PTR, ULONG_PTR)
{
}

// No player holds a message: it is drained.
extern "C" uint8_t EngNextNoteOff(TrackPlayer*)
{
    return 0;
}

extern "C" void EngTrackStart(uint16_t)
{
}

extern "C" void EngTrackStop(uint16_t)
{
}

extern "C" void EngPendingInsert(TrackPlayState*, PendingNoteOff*, int16_t*)
{
}

// Nothing is pending.
extern "C" uint8_t EngPendingPop(TrackPlayState*, uint32_t*, uint8_t*)
{
    return 1;
}
