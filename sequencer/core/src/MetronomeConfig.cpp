/*
 * Loads the metronome switch and two click lengths from the settings store, narrowed to 16-bit
 * words, and owns the ThruConfig it creates until it is destroyed.
 */
#include "engine/MetronomeConfig.h"

#include "sequencer/core/SettingsStore.h"

#include "engine/ThruConfig.h"

namespace {

constexpr int kDefaultClickClocks = 15;

} // namespace

MetronomeConfig::MetronomeConfig()
{
    enabled = static_cast<uint16_t>(ReadSettingInt(CFG_METRONOME, 0));
    downbeatLength = static_cast<uint16_t>(ReadSettingInt(CFG_DDUR, kDefaultClickClocks));
    beatLength = static_cast<uint16_t>(ReadSettingInt(CFG_UDUR, kDefaultClickClocks));
    saveSettings = 1;
    thru = new ThruConfig();
}

MetronomeConfig::~MetronomeConfig()
{
    delete thru;
}
