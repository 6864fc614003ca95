/*
 * Loads the MIDI thru settings and owns the heldNotes table sized by poolSize. If that allocation
 * fails, poolSize drops to 0 so that it still matches the table.
 */
#include "engine/ThruConfig.h"

#include "sequencer/core/EngineHeap.h"
#include "sequencer/core/MessageBoxes.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SettingsStore.h"

#include "platform/Multimedia.h"

#include <bit>

namespace {

constexpr int kDefaultPoolSize = 64;

// The lowest channel the MIDI Mapper plays, or -1 (keep the incoming channel) when its mask names none.
int8_t MapperChannel(WORD channelMask)
{
    // Zero is tested first because its trailing-zero count would be 16; a mask of 0x000C gives
    // channel 2.
    return channelMask == 0 ? int8_t { -1 } : static_cast<int8_t>(std::countr_zero(channelMask));
}

} // namespace

ThruConfig::ThruConfig()
{
    port = static_cast<uint16_t>(ReadSettingInt(CFG_DEF_PORT, 0));
    // The low byte is read as signed, so 0xFF becomes -1.
    channel = static_cast<int8_t>(ReadSettingInt(CFG_DEF_CHAN, -1) & 0xFF);
    followedTrack = static_cast<uint16_t>(ReadSettingInt(CFG_DEF_FOLLOW_TRACK, 0));
    MIDIOUTCAPS caps {};
    // When the mapper answers, its channel replaces the stored one.
    if (midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps) == MMSYSERR_NOERROR)
        channel = MapperChannel(caps.wChannelMask);
    nextSlot = 0;
    transpose = 0;
    enabled = static_cast<uint16_t>(ReadSettingInt(CFG_MIDI_THRU, 1));
    poolSize = static_cast<uint16_t>(ReadSettingInt(CFG_THRU_POOL_SIZE, kDefaultPoolSize));
    heldNotes = poolSize == 0 ? nullptr : EngineNewArray<uint16_t>(poolSize);
    if (!heldNotes && poolSize != 0) {
        poolSize = 0;
        OutOfMemoryBox(MainWindow());
    }
}

ThruConfig::~ThruConfig()
{
    EngineFree(heldNotes);
}
