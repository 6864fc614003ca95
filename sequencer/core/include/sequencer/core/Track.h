#pragma once
// One track of the song: name, output port and channel, transpose, its events, and its mute, solo,
// record and audible state. The engine's players read port, channel, transpose, flags and events while
// the transport runs.

#include "engine/EngineHeapObject.h"

#include <cstdint>

class TrackEventList;

inline constexpr uint8_t TRK_AUDIBLE = 0x02; // heard: derived from mute and solo
inline constexpr uint8_t TRK_RECORD = 0x04; // armed for recording
inline constexpr uint8_t TRK_SOLO = 0x08;
inline constexpr uint8_t TRK_MUTE = 0x10;

inline constexpr uint8_t kNoChannel = 255; // the track is not sent

class Track : public EngineHeapObject {
public:
    // A track in use has a name, a channel, events or the record arm; one with none of them is reusable.
    [[nodiscard]] bool IsUsed() const { return name || channel != kNoChannel || events || (flags & TRK_RECORD); }

    char* name = nullptr; // in the program's task heap; null = no name
    uint16_t port = 0; // index into the track table's port settings
    uint8_t channel = kNoChannel;
    int8_t transpose = 0; // semitones
    TrackEventList* events = nullptr;
    uint8_t flags = TRK_AUDIBLE;
};
