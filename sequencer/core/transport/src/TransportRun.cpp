/*
 * Frees the players and cursors of a run and sends chased state to the ports. The stop and a
 * failed start share the freeing code, so it accepts a run that was only partly built and resets
 * the shared pointers it frees.
 */
#include "TransportRun.h"

#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/SongPosition.h"
#include "sequencer/core/TempoMap.h"
#include "sequencer/transport/TransportStart.h"

#include "engine/EngineClient.h"
#include "engine/MetronomeConfig.h"
#include "engine/MidiSend.h"
#include "engine/Song.h"
#include "engine/TrackPlayState.h"

void FreePlayers(EngineShared& shared)
{
    // MakePlayers sets the count before filling the array, so null slots are passed over.
    for (uint16_t i = 0; shared.engPlayers && i < shared.engPlayerCount; ++i) {
        if (TrackPlayer* player = shared.engPlayers[i]) {
            delete player->playState;
            EngineFree(player);
        }
    }
    EngineFree(shared.engPlayers);
    shared.engPlayers = nullptr;
    shared.engPlayerCount = 0;
}

void FreeCursors(EngineShared& shared, Song& song)
{
    if (TempoCursor* tempo = shared.engTempoCursor) {
        // The map must forget the cursor before its memory goes.
        if (song.tempoMap)
            song.tempoMap->RemoveCursor(tempo);
        DeleteFromEngineHeap(tempo);
        shared.engTempoCursor = nullptr;
    }
    if (MeterCursor* meter = shared.engMeterCursor) {
        DetachCursor(*meter, 1);
        DeleteFromEngineHeap(meter);
        shared.engMeterCursor = nullptr;
    }
}

ThruConfig* SongThru()
{
    const EngineClient* client = SequencerClient();
    return client && client->song.metronome ? client->song.metronome->thru : nullptr;
}

bool PortIsOpen(const EngineShared& shared, uint16_t port)
{
    return shared.engOutPorts && port < shared.engOutPortCount && shared.engOutPorts[port];
}

void SendChasedState(EngineShared& shared)
{
    uint8_t message[5];
    // Runs until the chase table is empty, which also discards it. The fifth byte is received but
    // not sent.
    while (NextChaseEvent(message) == 0)
        engine::SendOnPort(shared, PlayerMessage { message[0], message[1], message[2], message[3] });
}
