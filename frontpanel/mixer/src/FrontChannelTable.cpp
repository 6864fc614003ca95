/*
 * Decides which pair of set and get functions serves each mixer channel. The whole table is first
 * pointed at the empty functions, then the channels that the present hardware can serve are bound
 * over them. The later groups of the panel work through this table, so it has to be built before
 * they are refreshed.
 */
#include "FrontChannelTable.h"

#include "MonitorLevel.h"
#include "cardmixer/ChannelFunctions.h"
#include "cardmixer/MixerLibrary.h"

namespace {

using namespace cardmixer;

constexpr int kChannels = 31;
constexpr WORD kMasterControl = 5;
constexpr WORD kWaveControl = 3;
constexpr WORD kSynthControl = 4;
constexpr WORD kCdLineControl = 2;
constexpr WORD kRecordGainControl = 6;

// Takes the first device that reports its capabilities and has a volume control, as stereo if left
// and right can be set apart. If none qualifies, the channel keeps its empty functions.
void BindLowestMidiVolume()
{
    for (UINT d = 0; d < midiOutGetNumDevs(); ++d) {
        MIDIOUTCAPS caps {};
        if (midiOutGetDevCaps(d, &caps, sizeof caps) != 0 || !(caps.dwSupport & MIDICAPS_VOLUME))
            continue;
        Bind(MCH_SYNTH, (caps.dwSupport & MIDICAPS_LRVOLUME) ? kKindStereo : kKindMono, static_cast<WORD>(d),
            &midiOutSetVolume, &midiOutGetVolume);
        return;
    }
}

// Searches in the same way: if device 0 has no volume control and device 1 has separate left and
// right ones, the wave channel is bound to device 1 as stereo.
void BindLowestWaveVolume()
{
    for (UINT d = 0; d < waveOutGetNumDevs(); ++d) {
        WAVEOUTCAPS caps {};
        if (waveOutGetDevCaps(d, &caps, sizeof caps) != 0 || !(caps.dwSupport & WAVECAPS_VOLUME))
            continue;
        Bind(MCH_WAVE, (caps.dwSupport & WAVECAPS_LRVOLUME) ? kKindStereo : kKindMono, static_cast<WORD>(d),
            &waveOutSetVolume, &waveOutGetVolume);
        return;
    }
}

} // namespace

// A current library of another kind comes back as null and counts as no mixer device.
bool HasMixerDevice()
{
    MsMixMgrLibrary* library = CurrentLibraryAs<MsMixMgrLibrary>();
    return library && library->GetNumDevs() > 0;
}

void BuildFrontChannelTable()
{
    // Channels left unbound below still have functions that can be called, so users of the table
    // need no null test.
    for (int channel = 0; channel < kChannels; ++channel)
        ChannelTable[static_cast<size_t>(channel)] = { kKindNone, 0, &EmptySet, &EmptyGet };
    if (HasMixerDevice()) {
        Bind(MCH_MASTER, kKindStereo, kMasterControl, &fn::MixerStereoSet, &fn::MixerStereoGet);
        Bind(MCH_WAVE, kKindStereo, kWaveControl, &fn::MixerStereoSet, &fn::MixerStereoGet);
        Bind(MCH_SYNTH, kKindStereo, kSynthControl, &fn::MixerStereoSet, &fn::MixerStereoGet);
        Bind(MCH_LINE, kKindStereo, kCdLineControl, &fn::MixerStereoSet, &fn::MixerStereoGet);
        Bind(MCH_RECGAIN, kKindStereo, kRecordGainControl, &fn::RecordGainSet, &FrontRecordGainGet);
        Bind(MCH_SRC_AUX, kKindSwitch, 0, &fn::MuxItemSet, &fn::MuxItemGet);
        Bind(MCH_SRC_MICBOOST, kKindSwitch, 1, &fn::MuxItemSet, &fn::MuxItemGet);
    } else {
        BindLowestMidiVolume();
        BindLowestWaveVolume();
    }
    // The monitor level does not depend on the mixer device, so it is tried in both cases.
    if (DetectQuanzChip())
        Bind(MCH_MONITOR, kKindMono, 0, &SetMonitorLevel, &GetMonitorLevel);
}

WORD FrontRecordGainGet(WORD base, DWORD* value)
{
    // The source switches refresh after this group, and another program may have chosen another
    // source: the card's multiplexer says which gain to show.
    DWORD selection = 0;
    // Called for its effect on State.selectedSource, which is read next; the value returned in
    // selection is not used.
    fn::MuxItemGet(0, &selection);
    // With base 6, source 2 reads control 8, while source 0 reads control 6 itself, in stereo.
    WORD id = static_cast<WORD>(base + State.selectedSource);
    if (State.selectedSource == 0)
        return fn::MixerStereoGet(id, value);
    DWORD mono = 0;
    WORD result = fn::MixerMonoGet(id, &mono);
    // On a failed read the caller's value is left as it was, and the error code is returned.
    if (result == 0)
        *value = MAKELONG(LOWORD(mono), LOWORD(mono));
    return result;
}
