/*
 * Loads the multimedia settings from SYSTEM.INI, starting from the defaults in the struct and
 * replacing those for which the file gives a usable value.
 */
#include "mm/MmSettings.h"

#include "platform/Profile.h"

#include <algorithm>

namespace platform::mm {

namespace {

    constexpr const char* kFile = "SYSTEM.INI";
    constexpr const char* kSection = "multimedia";
    constexpr uint32_t kMaxLatencyMs = 1000;

} // namespace

MmSettings MmSettings::Load()
{
    MmSettings settings;
    char path[260] = {};
    // An absent or empty entry returns a length of 0 and leaves the path empty.
    if (GetPrivateProfileString(kSection, "SoundFont", "", path, sizeof path, kFile) > 0)
        settings.soundFont = path;
    UINT latency = GetPrivateProfileInt(kSection, "LatencyMs", static_cast<int>(settings.latencyMs), kFile);
    // Limits the delay to one second: an entry of 5000 becomes 1000, while 0 is accepted.
    settings.latencyMs = std::min<uint32_t>(latency, kMaxLatencyMs);
    UINT minMs = GetPrivateProfileInt(kSection, "TimerPeriodMin", settings.timerPeriodMinMs, kFile);
    UINT maxMs = GetPrivateProfileInt(kSection, "TimerPeriodMax", settings.timerPeriodMaxMs, kFile);
    // A range that makes no sense falls back to the default rather than stopping every timer.
    if (minMs >= 1 && minMs <= maxMs) {
        settings.timerPeriodMinMs = minMs;
        settings.timerPeriodMaxMs = maxMs;
    }
    return settings;
}

} // namespace platform::mm
