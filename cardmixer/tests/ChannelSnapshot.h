/*
 * Turns the current bindings of ChannelTable into text, so that a test can compare all of a card's
 * channels as one string. Snapshot walks the table in channel order, passes over entries that
 * still have the empty setter, and has FamilyOf name the rest by the address of their setter. The
 * table must have been bound beforehand, as nothing here builds it.
 */
#pragma once
// The channel table as text: one "channel kind parameter family" line per bound channel.

#include "cardmixer/ChannelFunctions.h"
#include "platform/Mixer.h"

#include <map>
#include <sstream>
#include <string>

namespace cardmixer::testing {

// The lookup relies on each setter having an address of its own; if the linker merged two
// identical functions, they would share one name. A setter without an entry gives "?".
inline std::string FamilyOf(ChannelSetter set, ChannelGetter get)
{
// Makes key and name from one word: FAMILY(Item2) pairs the address of fn::Item2Set with "Item2".
#define FAMILY(name) { reinterpret_cast<const void*>(&fn::name##Set), #name }
    static const std::map<const void*, std::string> kSetters = { { reinterpret_cast<const void*>(&auxSetVolume), "aux" },
        { reinterpret_cast<const void*>(&waveOutSetVolume), "wave" }, { reinterpret_cast<const void*>(&midiOutSetVolume), "midi" },
        { reinterpret_cast<const void*>(&fn::AllWaveSet), "AllWave" }, FAMILY(Item2), FAMILY(Item8), FAMILY(Item128),
        FAMILY(Item4), FAMILY(Item16Switch), FAMILY(Item1Switch), FAMILY(Item16Value), FAMILY(ItemPair), FAMILY(Item64),
        FAMILY(Selection), FAMILY(Alt), FAMILY(VolumeAlt), FAMILY(InvertedSecond), FAMILY(MonitorFollow), FAMILY(TonePair),
        FAMILY(InputBits), FAMILY(OutputBits), FAMILY(ExclusiveInput), FAMILY(PrivateValue), FAMILY(PrivateSwitch),
        FAMILY(AztechGain), FAMILY(AztechMask), FAMILY(MwaveGain), FAMILY(MwaveRecIn), FAMILY(MwaveLineIn), FAMILY(Card33Level),
        FAMILY(Card33Input), FAMILY(DriverSelect), FAMILY(DriverMode), FAMILY(DriverLevel), FAMILY(DriverSelectionLevel),
        FAMILY(DriverSwitch), FAMILY(MixerMono), FAMILY(MixerStereo), FAMILY(MixerSwitch), FAMILY(MuxItem), FAMILY(RecordGain),
        FAMILY(Pair), FAMILY(FourItem), FAMILY(AwpLine), FAMILY(AwpSource), FAMILY(AwpSourceGain), FAMILY(AwpSwitch),
        FAMILY(AwpCombined), FAMILY(AwpMasterScaled), FAMILY(AwpUpperHalf), FAMILY(AriaLevel), FAMILY(AriaHalf),
        FAMILY(AriaSwitch), FAMILY(AriaTone), FAMILY(AriaInput), FAMILY(AriaMuteOn), FAMILY(AriaMuteOff), FAMILY(AriaMonitor),
        FAMILY(MmDestination), FAMILY(MmDevice), FAMILY(MmTone), FAMILY(MmConnection), FAMILY(WaveInDevice),
        FAMILY(WaveOutDevice) };
#undef FAMILY
    auto it = kSetters.find(reinterpret_cast<const void*>(set));
    std::string name = it == kSetters.end() ? "?" : it->second;
    if (name == "VolumeAlt" && get == &auxGetVolume)
        return "VolumeAlt";
    return name;
}

inline std::string Snapshot()
{
    std::ostringstream out;
    // Starts at 1, so entry 0 of the table is left out.
    for (int channel = 1; channel < kChannelCount; ++channel) {
        const ChannelEntry& e = ChannelTable[static_cast<size_t>(channel)];
        if (e.set == &EmptySet)
            continue;
        out << channel << " " << e.kind << " " << e.parameter << " " << FamilyOf(e.set, e.get) << "\n";
    }
    return out.str();
}

} // namespace cardmixer::testing
