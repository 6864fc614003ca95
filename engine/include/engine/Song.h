#pragma once
// The sequencer's one song document: its tracks, metronome and thru, the transport's state and
// position, its resolution, length and tempo offset, and its three conductor lists. It lies inside
// the engine client block, so the engine reaches it at interrupt time; the program keeps one for its
// whole run and empties it with Reset for a new or opened song.
//
// Any part may be missing after memory ran short; the out-of-memory box has been shown then.
//
// The engine reads the fields only; the sequencer core builds the song and defines its operations.

#include "engine/EngineHeapObject.h"
#include "engine/TransportState.h"

#include <cstdint>

class KeyList;
class MeterList;
class MetronomeConfig;
class TempoMap;
class TempoOffset;
class TrackTable;

class Song : public EngineHeapObject {
public:
    Song();
    ~Song();
    Song(const Song&) = delete;
    Song& operator=(const Song&) = delete;

    // Empties the song for a new document. The transport must be stopped: other parts must not keep
    // pointers to the track table or the lists across it, which are new objects afterwards.
    void Reset();
    // The end of the latest track, moved on to the bar line after the bar that holds it; 0 for a song
    // without events.
    void ComputeLength();
    // The bar that holds the song's length: 1 for an empty song.
    [[nodiscard]] uint16_t GetEndBar();

    TrackTable* tracks = nullptr;
    MetronomeConfig* metronome = nullptr;
    uint16_t modified = 0;
    TransportState transport;
    uint16_t ppq = 0;
    uint16_t firstBar = 1;
    uint32_t length = 0; // clocks
    TempoOffset* tempoOffset = nullptr;
    TempoMap* tempoMap = nullptr;
    KeyList* keyList = nullptr;
    MeterList* meterList = nullptr;

private:
    // Builds the track table, tempo map, meter list and key list anew; false when one of them is missing.
    [[nodiscard]] bool BuildReplaceableParts();
};
