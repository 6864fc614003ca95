#pragma once
// How MIDI input is echoed to the output: port, channel, transpose and the followed track, with the
// pool of held notes the echo keeps so it can end them. The engine's input callback reads it and
// writes the pool at interrupt time. The sequencer core builds it from the settings.

#include "engine/EngineHeapObject.h"

#include <cstdint>

class ThruConfig : public EngineHeapObject {
public:
    // From the settings; the MIDI Mapper's lowest channel wins over the setting's channel. A pool that
    // cannot be allocated leaves the pool size 0 and shows the out-of-memory box.
    ThruConfig();
    ~ThruConfig();
    ThruConfig(const ThruConfig&) = delete;
    ThruConfig& operator=(const ThruConfig&) = delete;

    uint16_t* heldNotes = nullptr; // poolSize slots: low byte the note-off status, high byte the note; 0 = free
    int8_t channel = -1; // forced output channel; -1 keeps the incoming one
    uint16_t poolSize = 0;
    uint16_t port = 0;
    int16_t transpose = 0; // semitones
    uint16_t followedTrack = 0;
    uint16_t nextSlot = 0; // round-robin index into the pool
    uint16_t enabled = 0;
};
