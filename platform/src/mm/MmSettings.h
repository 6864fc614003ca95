#pragma once
// Settings of the multimedia devices, read from the [multimedia] section of SYSTEM.INI in the Windows
// directory, so a user can point the synthesizer at another SoundFont or change its latency.

#include <cstdint>
#include <filesystem>

namespace platform::mm {

struct MmSettings {
    std::filesystem::path soundFont; // empty: the first General MIDI SoundFont installed
    uint32_t latencyMs = 20; // added to the stamp of a message sent at interrupt time
    uint16_t timerPeriodMinMs = 1;
    uint16_t timerPeriodMaxMs = 1000;
    bool timerCapsFail = false; // timeGetDevCaps fails (tests)

    [[nodiscard]] static MmSettings Load();
};

} // namespace platform::mm
