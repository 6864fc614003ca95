#pragma once
// The state and position of the song's transport. The transport commands and the transport pane
// change it in window code; the engine's clock writes flags, clock, position and tempo at interrupt
// time.

#include "engine/BarBeatTick.h"
#include "engine/SongDefaults.h"

#include <cstdint>

inline constexpr uint16_t TS_PLAYING = 0x0001;
inline constexpr uint16_t TS_STOPPED = 0x0002;
inline constexpr uint16_t TS_STANDBY = 0x0004; // record standby: a recording was paused
inline constexpr uint16_t TS_STOPPING = 0x0008; // a stop is in progress
inline constexpr uint16_t TS_RECORDING = 0x0010;
inline constexpr uint16_t TS_PAUSED = 0x0020;
inline constexpr uint16_t TS_AT_END = 0x0040; // the engine stopped at the song's end
inline constexpr uint16_t TS_FORWARDING = 0x0080;
inline constexpr uint16_t TS_REWINDING = 0x0100;
inline constexpr uint16_t TS_CLOCK_ONLY = 0x0200; // clock and metronome without track output
// What a stop takes from the flags at once, whoever starts it.
inline constexpr uint16_t kStopClearedFlags = TS_PLAYING | TS_STANDBY | TS_RECORDING | TS_CLOCK_ONLY;

inline constexpr uint32_t kNoEnd = 0xFFFFFFFF;

class TransportState {
public:
    TransportState()
        : position(&m_position)
    {
        Reset();
    }
    TransportState(const TransportState&) = delete;
    TransportState& operator=(const TransportState&) = delete;

    // Back to the song's start; flags and followTempoMap keep their values.
    void Reset()
    {
        clock = 0;
        *position = BarBeatTick {};
        returnPosition = 0;
        end = kNoEnd;
        tempo = kDefaultTempo;
    }
    // Whether the clock runs, with or without track output.
    [[nodiscard]] bool Runs() const { return (flags & (TS_PLAYING | TS_CLOCK_ONLY)) != 0; }

    uint16_t flags = TS_STOPPED;
    BarBeatTick* position; // the current position; also the lParam of every UM_TRANSPORT
    uint32_t clock = 0;
    uint32_t returnPosition = 0; // the transport pane's return point
    uint32_t end = kNoEnd; // clock at which playback ends
    uint32_t tempo = kDefaultTempo; // microseconds per quarter, after the tempo offset
    uint16_t followTempoMap = 1; // 0 while the transport pane cues forward

private:
    // The position is kept here, so it exists as long as the transport does and needs no allocation.
    BarBeatTick m_position;
};
