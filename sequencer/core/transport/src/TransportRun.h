#pragma once
// The objects of one run of the transport, which the start builds in the engine's heap and the stop
// (or a failed start) frees: the players with their play states, and the tempo and meter cursors.

#include "sequencer/core/EngineHeap.h"

#include "engine/EngineShared.h"

#include <new>

class Song;
class ThruConfig;

// An object in the engine's heap, where the engine's interrupt-time code reaches it; null when
// memory is short.
template <class T> [[nodiscard]] T* NewInEngineHeap();
template <class T> void DeleteFromEngineHeap(T* object);

// Every player and its play state, which releases its track; the player array goes too.
void FreePlayers(EngineShared& shared);
// The tempo cursor leaves the song's tempo map, the meter cursor gives up its list.
void FreeCursors(EngineShared& shared, Song& song);

// The program's song's thru configuration, or null.
[[nodiscard]] ThruConfig* SongThru();
[[nodiscard]] bool PortIsOpen(const EngineShared& shared, uint16_t port);

// Sends what the chase table collected, in its order: only MIDI statuses, each on its port.
void SendChasedState(EngineShared& shared);

template <class T> T* NewInEngineHeap()
{
    void* block = EngineAllocZeroed(sizeof(T));
    return block ? new (block) T() : nullptr;
}

template <class T> void DeleteFromEngineHeap(T* object)
{
    if (!object)
        return;
    object->~T();
    EngineFree(object);
}
