#pragma once
// The song's metronome, read by the engine's clock at interrupt time, with the thru configuration it
// owns and the flag that says whether the settings are saved at exit. The sequencer core builds it
// from the settings.

#include "engine/EngineHeapObject.h"

#include <cstdint>

class ThruConfig;

inline constexpr uint16_t kDownbeatHz = 500;
inline constexpr uint16_t kBeatHz = 400;

class MetronomeConfig : public EngineHeapObject {
public:
    // From the settings. The thru configuration may be missing when memory was short.
    MetronomeConfig();
    ~MetronomeConfig();
    MetronomeConfig(const MetronomeConfig&) = delete;
    MetronomeConfig& operator=(const MetronomeConfig&) = delete;

    uint16_t enabled = 0;
    uint16_t downbeatFrequency = kDownbeatHz; // Hz, the click on a bar's first beat
    uint16_t beatFrequency = kBeatHz; // Hz, the other clicks
    uint16_t downbeatLength = 15; // clocks
    uint16_t beatLength = 15; // clocks
    ThruConfig* thru = nullptr;
    uint16_t saveSettings = 1; // write the settings back at exit
};
