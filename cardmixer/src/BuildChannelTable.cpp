// Fills the channel table for the card: MMSYSTEM devices first, then the card's back end. Later
// steps overwrite earlier bindings, and device loops run from the last device down, so device 0
// ends up bound among several that qualify.

#include "cardmixer/CardTable.h"
#include "cardmixer/ChannelFunctions.h"
#include "cardmixer/MixerLibrary.h"
#include "platform/Mixer.h"
#include "platform/Strings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <span>
#include <string>

namespace cardmixer {

namespace {

using namespace fn;

// An answer no probe leaves untouched when it succeeds: every bit a probe tests is clear.
constexpr DWORD kSentinel = 0x80000000;

bool TypeIn(std::initializer_list<int> types) { return std::find(types.begin(), types.end(), CardType) != types.end(); }

void BindMidiDevices()
{
    // The test comes before the decrement, so the unsigned index stops after 0 without wrapping,
    // and a count of 0 skips the loop.
    for (UINT d = midiOutGetNumDevs(); d-- > 0;) {
        MIDIOUTCAPS caps {};
        if (midiOutGetDevCaps(d, &caps, sizeof caps) != 0 || !(caps.dwSupport & MIDICAPS_VOLUME))
            continue;
        // Card 12 splits its MIDI outputs: the FM synthesizer takes MCH_SYNTH, other technologies
        // MCH_SYNTH2. For other cards they share MCH_SYNTH.
        int channel = CardType == 12 && caps.wTechnology != MOD_FMSYNTH ? MCH_SYNTH2 : MCH_SYNTH;
        // The system's own volume functions serve directly as set and get, with the device number
        // as their parameter.
        Bind(channel, (caps.dwSupport & MIDICAPS_LRVOLUME) ? kKindStereo : kKindMono, d, &midiOutSetVolume, &midiOutGetVolume);
    }
}

void BindWaveDevices()
{
    for (UINT d = waveOutGetNumDevs(); d-- > 0;) {
        WAVEOUTCAPS caps {};
        if (waveOutGetDevCaps(d, &caps, sizeof caps) != 0)
            continue;
        // Noted before the volume test, because the card's wave driver counts as present even if
        // it offers no volume. BindDriver relies on this flag.
        if (caps.wMid == State.driverMid && caps.wPid == State.driverPid)
            State.driverWaveCounted = true;
        if (!(caps.dwSupport & WAVECAPS_VOLUME))
            continue;
        constexpr DWORD kMono16 = WAVE_FORMAT_1M16 | WAVE_FORMAT_2M16 | WAVE_FORMAT_4M16;
        // Card 12 has a second wave channel, taken by an output that accepts a 16-bit mono format
        // at one of the three rates.
        if (CardType == 12 && (caps.dwFormats & kMono16)) {
            Bind(MCH_WAVE2, (caps.dwSupport & WAVECAPS_LRVOLUME) ? kKindStereo : kKindMono, d, &waveOutSetVolume, &waveOutGetVolume);
            continue;
        }
        // For these types one slider moves the wave outputs together, since AllWaveSet ignores the
        // device. It is mono because AllWaveSet uses just the low word, while reading still asks
        // device d.
        if (TypeIn({ 17, 24, 29, 41 }))
            Bind(MCH_WAVE, kKindMono, d, &AllWaveSet, &waveOutGetVolume);
        else
            Bind(MCH_WAVE, (caps.dwSupport & WAVECAPS_LRVOLUME) ? kKindStereo : kKindMono, d, &waveOutSetVolume, &waveOutGetVolume);
    }
}

void BindAria()
{
    AriaLibrary* library = CurrentLibraryAs<AriaLibrary>();
    if (!library)
        return;
    // Zeroed first, so a call that writes nothing leaves the optional channels unbound. The words
    // are put together low byte first: bytes 0x80 and 0x01 give 0x0180, which has both feature
    // bits tested below.
    BYTE caps[kAriaCapsSize] = {};
    library->Msg(0, 0, reinterpret_cast<DWORD_PTR>(caps));
    WORD features = static_cast<WORD>(caps[kAriaFeatureWord] | caps[kAriaFeatureWord + 1] << 8);
    WORD count = static_cast<WORD>(caps[kAriaCountWord] | caps[kAriaCountWord + 1] << 8);
    // BindAuxDevices runs after this function, so where an auxiliary device chooses the same
    // channel, its binding replaces this one.
    Bind(MCH_MASTER, kKindStereo, 0, &AriaLevelSet, &AriaLevelGet);
    if (features & 0x80) {
        Bind(MCH_WAVE2, kKindMono, 3, &AriaHalfSet, &AriaHalfGet);
        Bind(MCH_RAW1, kKindSwitch, 2, &AriaSwitchSet, &AriaSwitchGet);
    }
    if (features & 0x100)
        Bind(MCH_PHONE, kKindSwitch, 4, &AriaSwitchSet, &AriaSwitchGet);
    // The two tone controls depend on the count word, not on the feature bits.
    if (count >= 4) {
        Bind(MCH_BASS, kKindMono, 0, &AriaToneSet, &AriaToneGet);
        Bind(MCH_TREBLE, kKindMono, 1, &AriaToneSet, &AriaToneGet);
    }
    Bind(MCH_WAVE, kKindStereo, 2, &AriaLevelSet, &AriaLevelGet);
    Bind(MCH_MONITOR, kKindSwitch, 1, &AriaMonitorSet, &AriaMonitorGet);
    Bind(MCH_LINE, kKindStereo, 3, &AriaLevelSet, &AriaLevelGet);
    Bind(MCH_SRC_LINE, kKindSwitch, 4, &AriaInputSet, &AriaInputGet);
    library->Msg(6, 2, 0);
    library->Msg(8, 2, 1);
    Bind(MCH_SRC_MIC, kKindSwitch, 2, &AriaInputSet, &AriaInputGet);
    Bind(MCH_SRC_AUX, kKindSwitch, 1, &AriaMuteOffSet, &AriaMuteOffGet);
    Bind(MCH_SRC_MICBOOST, kKindSwitch, 1, &AriaMuteOnSet, &AriaMuteOnGet);
}

void BindRhsiWav()
{
    // i is both the channel offset and the device number, so the four channel ids from
    // MCH_SRC_LINE, and the four from MCH_SYNTH, have to stay consecutive.
    for (WORD i = 0; i < 4; ++i) {
        Bind(MCH_SRC_LINE + i, kKindSwitch, i, &WaveInDeviceSet, &WaveInDeviceGet);
        Bind(MCH_SYNTH + i, kKindSwitch, i, &WaveOutDeviceSet, &WaveOutDeviceGet);
    }
}

// Table D: the channel an auxiliary device's technology chooses, or 0.
int ChannelOfTechnology(UINT device, WORD technology)
{
    // Returns the channel paired with the technology, or 0 when the map has no entry for it; 0
    // therefore cannot serve as a channel here.
    auto pick = [&](std::initializer_list<std::pair<int, int>> map) {
        for (auto [tech, channel] : map)
            if (tech == technology)
                return channel;
        return 0;
    };
    if (IsBitPairType(CardType)) {
        // Asking for the channel also records the private device, and ProbeBitPair acts for that
        // device alone, so BindAuxDevices has to call this before it probes.
        if (technology == 8)
            State.privateDevice = static_cast<WORD>(device);
        return pick({ { 1, 4 }, { 2, 6 }, { 4, 10 }, { 8, 1 }, { 16, 5 }, { 32, 2 }, { 64, 3 } });
    }
    if (IsAztechType(CardType))
        return pick({ { 1, 4 }, { 2, 6 }, { 3, 10 }, { 4, 1 }, { 5, 17 }, { 6, 16 }, { 9, 3 }, { 10, 9 }, { 11, 5 } });
    if (IsDriverType(CardType)) {
        // Devices of technology 2 differ just by number: devices 0 to 3 give channels 6, 10, 4 and
        // 5, and later ones none.
        static constexpr int kByDevice[] = { 6, 10, 4, 5 };
        if (technology == 1)
            return 4;
        return technology == 2 && device < 4 ? kByDevice[device] : 0;
    }
    if (IsMmMixerType(CardType) || IsMsMixMgrType(CardType))
        return pick({ { 1, 4 }, { 2, 6 } });
    // This device is recorded for the private messages. As the devices come in falling order, the
    // lowest-numbered one of this technology stays recorded.
    if (technology == 4) {
        State.privateDevice = static_cast<WORD>(device);
        State.secondDevice = static_cast<WORD>(device);
    }
    // What technology 9 stands for depends on the card; a card in none of the three lists gets no
    // channel for it.
    if (technology == 9) {
        if (TypeIn({ 14, 28, 36, 38, 40, 47, 49, 50, 58, 60 }))
            return 3;
        if (TypeIn({ 17, 29 }))
            return 8;
        if (TypeIn({ 30, 31 }))
            return 2;
        return 0;
    }
    // Technologies 7 and 8 share channel 5, so if both offer a volume, the device with the lower
    // number keeps it.
    return pick({ { 1, 4 }, { 2, 6 }, { 3, 10 }, { 4, 1 }, { 5, 16 }, { 6, 17 }, { 7, 5 }, { 8, 5 } });
}

std::optional<DWORD> Probe(UINT device, UINT message, DWORD_PTR p1, bool answerInFirst = false)
{
    // A driver that reports success without writing leaves the sentinel, in which the single-bit
    // tests of the callers find nothing set. A non-zero result gives no answer at all, which the
    // callers must tell apart from an answer of 0.
    DWORD answer = kSentinel;
    DWORD_PTR far = reinterpret_cast<DWORD_PTR>(&answer);
    if (auxOutMessage(device, message, answerInFirst ? far : p1, answerInFirst ? 0 : far) != 0)
        return std::nullopt;
    return answer;
}

void ProbeBitPair(UINT device)
{
    // The channels below belong to the card as a whole, so the other auxiliary devices are passed
    // over.
    if (device != State.privateDevice)
        return;
    // This read is just a test: the tone channels are bound if the driver answers it, and the
    // value itself is not used.
    DWORD tone = 0;
    if (auxOutMessage(State.privateDevice, 0x4002, reinterpret_cast<DWORD_PTR>(&tone), 0) == 0) {
        Bind(MCH_BASS, kKindStereo, 0, &TonePairSet, &TonePairGet);
        Bind(MCH_TREBLE, kKindStereo, 1, &TonePairSet, &TonePairGet);
    }
    if (CardType == 25) {
        // The second number is the shift of the channel's bits in the input mask. A channel seven
        // higher has a shift sixteen higher: 11 sits at 6 and 18 at 22.
        for (auto [channel, shift] : { std::pair { 11, 6 }, { 12, 2 }, { 14, 4 }, { 15, 0 }, { 18, 22 }, { 19, 18 }, { 21, 20 }, { 22, 16 } })
            Bind(channel, kKindSwitch, static_cast<WORD>(shift), &InputBitsSet, &InputBitsGet);
        for (auto [channel, shift] : { std::pair { 24, 2 }, { 26, 4 }, { 27, 0 } })
            Bind(channel, kKindSwitch, static_cast<WORD>(shift), &OutputBitsSet, &OutputBitsGet);
        Bind(MCH_RECGAIN, kKindSwitch, 1, &PrivateSwitchSet, &PrivateSwitchGet);
        Bind(MCH_PHONE, kKindStereo, 3, &PrivateValueSet, &PrivateValueGet);
        Bind(MCH_RAW1, kKindStereo, 2, &PrivateValueSet, &PrivateValueGet);
    } else {
        // The other cards of the family keep the same shifts for 12, 14 and 15 but use the
        // exclusive functions.
        for (auto [channel, shift] : { std::pair { 12, 2 }, { 14, 4 }, { 15, 0 } })
            Bind(channel, kKindSwitch, static_cast<WORD>(shift), &ExclusiveInputSet, &ExclusiveInputGet);
    }
}

void ProbeAztech(UINT device)
{
    // One message answers two questions: with 0 it gives the bits that decide whether to go on,
    // with 1 the mask of input groups.
    auto caps = Probe(device, 0x4080, 0);
    if (!caps)
        return;
    // Any one of these bits is enough. The gain is bound before the input test, so a device
    // without input switches can still have it.
    if (*caps & 0x118)
        Bind(MCH_RECGAIN, kKindStereo, static_cast<WORD>(device), &AztechGainSet, &AztechGainGet);
    if (!(*caps & 0x5))
        return;
    auto mask = Probe(device, 0x4080, 1);
    if (!mask)
        return;
    // The group's bits are also the switch's parameter, and one bit present is enough for the
    // group. A mask of 0xC3 binds channels 11 and 15 and no other.
    for (auto [group, channel] : { std::pair<DWORD, int> { 0x8000, 13 }, { 0x300, 8 }, { 0xC0, 11 }, { 0x30, 14 }, { 0xC, 12 }, { 0x3, 15 } })
        if (*mask & group)
            Bind(channel, kKindSwitch, static_cast<WORD>(group), &AztechMaskSet, &AztechMaskGet);
}

void ProbeMwave(UINT device, const AUXCAPS& caps)
{
    // A name that fills the field has no terminator, so the length is bounded by the field.
    std::string name(caps.szPname, strnlen(caps.szPname, sizeof caps.szPname));
    // Upper case makes the search ignore case; the unsigned char matters because toupper is
    // undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (name.find("MWAVE") == std::string::npos)
        return;
    Bind(MCH_RECGAIN, kKindStereo, static_cast<WORD>(device), &MwaveGainSet, &MwaveGainGet);
    // The switches below carry a source number as their parameter, so the device has to be kept in
    // State.
    State.privateDevice = static_cast<WORD>(device);
    for (auto [channel, source] : { std::pair { 16, 4 }, { 17, 1 }, { 13, 2 }, { 11, 3 } })
        Bind(channel, kKindSwitch, static_cast<WORD>(source), &MwaveLineInSet, &MwaveLineInGet);
    for (auto [channel, source] : { std::pair { 15, 0 }, { 14, 1 }, { 12, 2 } })
        Bind(channel, kKindSwitch, static_cast<WORD>(source), &MwaveRecInSet, &MwaveRecInGet);
}

void BindCard33()
{
    // None of this depends on the device, so running it again for further auxiliary devices gives
    // the same bindings. It follows each device's volume binding, so these private functions are
    // the ones that stay.
    Bind(MCH_MASTER, kKindStereo, 0x4000, &Card33LevelSet, &Card33LevelGet);
    Bind(MCH_SYNTH, kKindStereo, 0x4005, &Card33LevelSet, &Card33LevelGet);
    Bind(MCH_RECGAIN, kKindStereo, 0x4011, &Card33LevelSet, &Card33LevelGet);
    Bind(MCH_SRC_MICBOOST, kKindSwitch, 2, &Card33InputSet, &Card33InputGet);
    Bind(MCH_SRC_AUX, kKindSwitch, 0, &Card33InputSet, &Card33InputGet);
}

// Cards 17, 24, 29 and 41: the alternative level on top of the volume calls. True when nothing
// more is to be probed for the device.
bool ProbeAlternative(UINT device, const AUXCAPS& caps)
{
    auto answer = Probe(device, 1100, 0);
    // Reported as done, because ProbeItems would just send the same message again.
    if (!answer)
        return true;
    bool done = false;
    if (HIWORD(*answer) & 1) {
        WORD tech = caps.wTechnology;
        // Mono needs plain volume as the sole support bit; any other combination is bound as
        // stereo.
        int16_t kind = caps.dwSupport == AUXCAPS_VOLUME ? kKindMono : kKindStereo;
        if (tech == 1 || tech == 2 || tech == 9) {
            int channel = ChannelOfTechnology(device, tech);
            // Channel 0 also names an element of the table, so the reference may be taken before
            // channel is tested.
            ChannelEntry& entry = ChannelTable[static_cast<size_t>(channel)];
            // The setter changes just where the entry is still the plain volume binding of this
            // same device; otherwise the channel belongs to something else. The getter stays
            // auxGetVolume.
            if (channel && entry.set == &auxSetVolume && entry.parameter == device)
                entry.set = &VolumeAltSet;
            // Set for technologies 1, 2 and 9 even when the setter was left alone, which also
            // skips the second synthesizer below.
            done = true;
        } else if (tech == 3) {
            Bind(MCH_SRC_MICBOOST, kind, static_cast<WORD>(device), &AltSet, &AltGet);
        } else if (tech == 4) {
            Bind(MCH_RECGAIN, kind, static_cast<WORD>(device), &AltSet, &AltGet);
        }
    }
    if (!done && (HIWORD(*answer) & 2))
        Bind(MCH_SYNTH2, kKindMono, 6, &InvertedSecondSet, &InvertedSecondGet);
    return done;
}

void ProbeItems3031(UINT device, const AUXCAPS& caps)
{
    auto answer = Probe(device, 1100, 0);
    if (!answer)
        return;
    // In the low word an item's number is its bit, so 8 stands for item 8. The high word carries
    // the flags of the alternative levels.
    if (LOWORD(*answer) & 8)
        Bind(MCH_RECGAIN, kKindStereo, static_cast<WORD>(device), &Item8Set, &Item8Get);
    if (HIWORD(*answer) & 4) {
        // Indexed by technology: 1 to 4 give channels 12, 14, 15 and 11. Index 0 is a filler that
        // the range test keeps out of use.
        static constexpr int kByTechnology[] = { 0, 12, 14, 15, 11 };
        if (caps.wTechnology >= 1 && caps.wTechnology <= 4)
            Bind(kByTechnology[caps.wTechnology], kKindSwitch, static_cast<WORD>(device), &AltSet, &AltGet);
    }
    // No device is passed, because the monitor functions look up the line or microphone entry each
    // time they are called.
    if (CardType == 31)
        Bind(MCH_MONITOR, kKindMono, 0, &MonitorFollowSet, &MonitorFollowGet);
}

void ProbeItems(UINT device)
{
    auto answer = Probe(device, 1100, 0);
    // An untouched sentinel means that the driver accepted the message but told nothing about its
    // items.
    if (!answer || *answer == kSentinel)
        return;
    WORD bits = LOWORD(*answer);
    WORD d = static_cast<WORD>(device);
    if (TypeIn({ 11, 12 }) && (bits & 0x10))
        Bind(MCH_PHONE, kKindSwitch, d, &Item16ValueSet, &Item16ValueGet);
    // Both bits are needed, since the pair functions use items 32 and 64 together; 0x40 alone does
    // not qualify.
    if ((bits & 0x60) == 0x60)
        Bind(MCH_RAW1, kKindStereo, d, &ItemPairSet, &ItemPairGet);
    if (CardType == 5 && (bits & 0x10))
        Bind(MCH_RECGAIN, kKindSwitch, d, &Item16ValueSet, &Item16ValueGet);
    if (bits & 0x80)
        Bind(MCH_RAW2, kKindMono, d, &Item128Set, &Item128Get);
    // The same items serve different channels by card type: here item 1 is the microphone boost
    // and item 8 the auxiliary source's level, elsewhere item 1 selects the input and item 8 is
    // the record gain.
    if (TypeIn({ 1, 7, 8, 10, 27 })) {
        if (bits & 1)
            Bind(MCH_SRC_MICBOOST, kKindSwitch, d, &Item1SwitchSet, &Item1SwitchGet);
        if (bits & 8)
            Bind(MCH_SRC_AUX, kKindStereo, d, &Item8Set, &Item8Get);
    } else {
        if (bits & 1) {
            // The five entries carry an input number as their parameter, so SelectionSet and
            // SelectionGet take the device from State.
            State.selectionDevice = d;
            for (auto [channel, input] : { std::pair { 15, 1 }, { 14, 0 }, { 13, 3 }, { 12, 4 }, { 11, 2 } })
                Bind(channel, kKindSwitch, static_cast<WORD>(input), &SelectionSet, &SelectionGet);
        }
        if (bits & 8)
            Bind(MCH_RECGAIN, kKindStereo, d, &Item8Set, &Item8Get);
    }
    if (TypeIn({ 7, 8, 26, 32, 60 }) && (bits & 2))
        Bind(MCH_MONITOR, kKindMono, d, &Item2Set, &Item2Get);
    // Tested after bit 0x80, so a device that has both ends with the item 4 switch on MCH_RAW2.
    if (bits & 4)
        Bind(MCH_RAW2, kKindSwitch, d, &Item4Set, &Item4Get);
    if (bits & 0x10)
        Bind(MCH_PHONE, kKindSwitch, d, &Item16SwitchSet, &Item16SwitchGet);
    // Comes after the pair test, so on card 24 the single switch over item 64 replaces the pair.
    if (CardType == 24 && (bits & 0x40))
        Bind(MCH_RAW1, kKindSwitch, d, &Item64Set, &Item64Get);
}

bool OfNoFamily()
{
    // The item protocol is tried just for cards outside these five families.
    return !IsAztechType(CardType) && !IsMmMixerType(CardType) && !IsBitPairType(CardType) && !IsDriverType(CardType)
        && !IsMsMixMgrType(CardType);
}

// Table E for one device.
void ProbePrivate(UINT device, const AUXCAPS& caps)
{
    if (IsBitPairType(CardType))
        return ProbeBitPair(device);
    // An Aztech type missing from this list is stopped by the family test below and keeps just its
    // volume bindings.
    if (TypeIn({ 18, 19, 34, 37, 43, 44, 59 }))
        return ProbeAztech(device);
    if (CardType == 45)
        return ProbeMwave(device, caps);
    if (CardType == 33)
        return BindCard33();
    if (!OfNoFamily())
        return;
    // For 17 and 29 the probing ends here whatever the answer; 24 and 41 go on to the items unless
    // ProbeAlternative reports that it is done.
    if (TypeIn({ 17, 24, 29, 41 }) && (ProbeAlternative(device, caps) || TypeIn({ 17, 29 })))
        return;
    if (TypeIn({ 30, 31 }))
        return ProbeItems3031(device, caps);
    ProbeItems(device);
}

void BindAuxDevices()
{
    for (UINT d = auxGetNumDevs(); d-- > 0;) {
        AUXCAPS caps {};
        if (auxGetDevCaps(d, &caps, sizeof caps) != 0)
            continue;
        // Asked even for a device without volume support, because the call also records the
        // private device.
        int channel = ChannelOfTechnology(d, caps.wTechnology);
        if (channel && (caps.dwSupport & AUXCAPS_VOLUME)) {
            Bind(channel, (caps.dwSupport & AUXCAPS_LRVOLUME) ? kKindStereo : kKindMono, static_cast<WORD>(d), &auxSetVolume, &auxGetVolume);
        } else if (caps.wTechnology == 3 && caps.dwSupport == 0) {
            // Technology 3 with no support bits is bound as a switch on these cards, though it is
            // still driven through the ordinary volume calls.
            if (TypeIn({ 5, 17, 29 }))
                Bind(MCH_MIC, kKindSwitch, static_cast<WORD>(d), &auxSetVolume, &auxGetVolume);
            else if (CardType == 41)
                Bind(MCH_PHONE, kKindSwitch, static_cast<WORD>(d), &auxSetVolume, &auxGetVolume);
        }
        // Runs after the volume binding, which ProbeAlternative looks for and which the private
        // functions may replace.
        ProbePrivate(d, caps);
    }
}

void BindDriver()
{
    // The flag comes from BindWaveDevices, which must have run. A driver that is already open is
    // used again, and if none can be opened the earlier bindings stand.
    if (State.driverWaveCounted && !State.driver)
        OpenCardDriver();
    if (!State.driver)
        return;
    Bind(MCH_SRC_MICBOOST, kKindSwitch, 1, &DriverModeSet, &DriverModeGet);
    Bind(MCH_SRC_LINE, kKindSwitch, 0, &DriverModeSet, &DriverModeGet);
    // From here on the second number of a pair is the driver's own input or line number, not a
    // device number.
    for (auto [channel, input] : { std::pair { 14, 3 }, { 13, 4 }, { 12, 2 } })
        Bind(channel, kKindSwitch, static_cast<WORD>(input), &DriverSelectSet, &DriverSelectGet);
    Bind(MCH_MONITOR, kKindMono, 0x21, &DriverLevelSet, &DriverLevelGet);
    Bind(MCH_RECGAIN, kKindStereo, 0, &DriverSelectionLevelSet, &DriverSelectionLevelGet);
    // A line can have both a switch and a level: 0x42 is the switch of channel 27 here and the
    // level of channel 10 below.
    for (auto [channel, line] : { std::pair { 27, 0x42 }, { 26, 0x41 }, { 25, 0x44 }, { 24, 0x43 }, { 29, 0x46 }, { 28, 0x21 }, { 8, 0x47 }, { 30, 0x50 } })
        Bind(channel, kKindSwitch, static_cast<WORD>(line), &DriverSwitchSet, &DriverSwitchGet);
    for (auto [channel, line] : { std::pair { 1, 0x50 }, { 2, 0x46 }, { 4, 0x43 }, { 5, 0x44 }, { 6, 0x41 }, { 10, 0x42 } })
        Bind(channel, kKindStereo, static_cast<WORD>(line), &DriverLevelSet, &DriverLevelGet);
}

void BindAwp()
{
    if (CardType == 42) {
        for (auto [channel, line] : { std::pair { 3, 2 }, { 4, 1 }, { 2, 0 }, { 10, 3 } })
            Bind(channel, kKindStereo, static_cast<WORD>(line), &AwpLineSet, &AwpLineGet);
        for (auto [channel, source] : { std::pair { 14, 0 }, { 15, 1 }, { 11, 2 } })
            Bind(channel, kKindSwitch, static_cast<WORD>(source), &AwpSourceSet, &AwpSourceGet);
        Bind(MCH_RECGAIN, kKindStereo, 0, &AwpSourceGainSet, &AwpSourceGainGet);
    } else {
        Bind(MCH_SYNTH, kKindStereo, 3, &AwpMasterScaledSet, &AwpMasterScaledGet);
        Bind(MCH_CD, kKindStereo, 4, &AwpMasterScaledSet, &AwpMasterScaledGet);
        Bind(MCH_WAVE, kKindStereo, 1, &AwpUpperHalfSet, &AwpUpperHalfGet);
        Bind(MCH_MONITOR, kKindMono, 5, &AwpLineSet, &AwpLineGet);
        Bind(MCH_RECGAIN, kKindStereo, 2, &AwpLineSet, &AwpLineGet);
        // The index gives the source's bit, 1 << index, and running down to 0 lets the lowest
        // index win a repeated channel. Channel 11 stands at 4, 3 and 0 and so ends with bit 1.
        static constexpr int kSourceChannels[] = { 11, 15, 12, 11, 11, 14 };
        for (int index = 5; index >= 0; --index)
            Bind(kSourceChannels[index], kKindSwitch, static_cast<WORD>(1 << index), &AwpSourceSet, &AwpSourceGet);
    }
    // These two are shared by both card types that reach this function.
    Bind(MCH_MASTER, kKindStereo, 0, &AwpCombinedSet, &AwpCombinedGet);
    Bind(MCH_SYNTH2, kKindSwitch, 0, &AwpSwitchSet, &AwpSwitchGet);
}

void BindMsMixMgr()
{
    MsMixMgrLibrary* library = CurrentLibraryAs<MsMixMgrLibrary>();
    // With no mixer device the control numbers below would have nothing to address, so the earlier
    // bindings are kept.
    if (!library || library->GetNumDevs() == 0)
        return;
    // These helpers fix the kind and the function pair, leaving channel and control id to the
    // lists below. item and four take an index among the choices instead of a control id.
    auto stereo = [](int channel, WORD id) { Bind(channel, kKindStereo, id, &MixerStereoSet, &MixerStereoGet); };
    auto mono = [](int channel, WORD id) { Bind(channel, kKindMono, id, &MixerMonoSet, &MixerMonoGet); };
    auto toggle = [](int channel, WORD id) { Bind(channel, kKindSwitch, id, &MixerSwitchSet, &MixerSwitchGet); };
    auto item = [](int channel, WORD index) { Bind(channel, kKindSwitch, index, &MuxItemSet, &MuxItemGet); };
    auto four = [](int channel, WORD index) { Bind(channel, kKindSwitch, index, &FourItemSet, &FourItemGet); };
    // In the lists the channel comes first, then the id or index. A type without a case here gets
    // nothing from this function.
    switch (CardType) {
    case 52:
        stereo(1, 8);
        stereo(2, 4);
        // The second number is an index from 0 to 3 for the pair functions, unlike the control ids
        // passed to stereo.
        for (auto [channel, index] : { std::pair { 6, 0 }, { 10, 1 }, { 4, 2 }, { 3, 3 } })
            Bind(channel, kKindStereo, static_cast<WORD>(index), &PairSet, &PairGet);
        stereo(7, 13);
        for (auto [channel, index] : { std::pair { 14, 0 }, { 15, 1 }, { 12, 2 }, { 11, 3 } })
            four(channel, static_cast<WORD>(index));
        toggle(30, 23);
        toggle(9, 31);
        break;
    case 55:
        for (auto [channel, id] : { std::pair { 1, 8 }, { 6, 3 }, { 2, 4 }, { 10, 5 }, { 4, 6 }, { 3, 7 }, { 21, 9 }, { 22, 10 }, { 19, 11 }, { 18, 12 }, { 7, 13 } })
            stereo(channel, static_cast<WORD>(id));
        for (auto [channel, index] : { std::pair { 14, 0 }, { 15, 1 }, { 12, 2 }, { 11, 3 } })
            four(channel, static_cast<WORD>(index));
        for (auto [channel, id] : { std::pair { 30, 23 }, { 26, 18 }, { 29, 19 }, { 27, 20 }, { 24, 21 }, { 23, 22 }, { 9, 31 } })
            toggle(channel, static_cast<WORD>(id));
        break;
    case 53:
        for (auto [channel, id] : { std::pair { 1, 3 }, { 3, 2 }, { 2, 1 }, { 6, 0 }, { 14, 4 } })
            stereo(channel, static_cast<WORD>(id));
        mono(15, 5);
        toggle(30, 13);
        break;
    case 54:
        for (auto [channel, id] : { std::pair { 1, 0 }, { 4, 3 }, { 6, 2 }, { 10, 1 } })
            stereo(channel, static_cast<WORD>(id));
        mono(5, 4);
        mono(8, 5);
        toggle(13, 15);
        for (auto [channel, index] : { std::pair { 15, 0 }, { 14, 1 }, { 12, 2 }, { 11, 3 } })
            item(channel, static_cast<WORD>(index));
        // The record gain has functions of its own here, with 17 as the parameter, instead of the
        // plain stereo pair.
        Bind(MCH_RECGAIN, kKindStereo, 17, &RecordGainSet, &RecordGainGet);
        toggle(30, 6);
        break;
    case 51:
    case 57:
        for (auto [channel, id] : { std::pair { 1, 5 }, { 6, 2 }, { 2, 3 }, { 3, 4 } })
            stereo(channel, static_cast<WORD>(id));
        item(14, 0);
        item(15, 1);
        Bind(MCH_RECGAIN, kKindStereo, 6, &RecordGainSet, &RecordGainGet);
        toggle(30, 13);
        break;
    }
}

// Destination → channel maps; a destination outside a map binds nothing.
std::optional<int> MapChannel(std::span<const int> map, int destination)
{
    // The range is tested before the map is read. A 0 marks a destination without a channel: in
    // kSwitchOther destination 1 binds nothing and destination 2 gives channel 14.
    if (destination < 0 || static_cast<size_t>(destination) >= map.size() || map[static_cast<size_t>(destination)] == 0)
        return std::nullopt;
    return map[static_cast<size_t>(destination)];
}

void BindMmMixer()
{
    MmMixerLibrary* library = CurrentLibraryAs<MmMixerLibrary>();
    if (!library)
        return;
    WORD count = library->GetNumDevs();
    if (count == 0)
        return;
    // In these four maps the position is the destination number and the value the channel, so
    // inserting an entry shifts the ones after it.
    static constexpr int kSwitch16[] = { 14, 15, 12, 11, 13 };
    static constexpr int kSwitchOther[] = { 11, 0, 14, 12, 15, 0, 13 };
    static constexpr int kLevel16[] = { 6, 10, 4, 3, 5, 2 };
    static constexpr int kLevelOther[] = { 3, 9, 6, 4, 10, 2, 5 };
    std::span<const int> switches = CardType == 16 ? std::span<const int>(kSwitch16) : std::span<const int>(kSwitchOther);
    std::span<const int> levels = CardType == 16 ? std::span<const int>(kLevel16) : std::span<const int>(kLevelOther);
    for (WORD device = 0; device < count; ++device) {
        BYTE caps[kMmMixerCapsSize] = {};
        if (library->GetDevCaps(device, caps, kMmMixerCapsSize) != 0)
            continue;
        // Both counts are words stored low byte first, at offsets 38 and 40.
        int destinations = caps[38] | caps[39] << 8;
        int connections = caps[40] | caps[41] << 8;
        // With fewer than two connections there is nothing to choose between, so no source
        // switches are bound.
        if (connections >= 2)
            for (int d = destinations - 1; d >= 0; --d)
                if (auto channel = MapChannel(switches, d))
                    Bind(*channel, kKindSwitch, static_cast<WORD>(d), &MmConnectionSet, &MmConnectionGet);
        for (int d = destinations - 1; d >= 0; --d)
            if (auto channel = MapChannel(levels, d))
                Bind(*channel, kKindStereo, static_cast<WORD>(d), &MmDestinationSet, &MmDestinationGet);
    }
    // Bound once for the library as long as it reports a device, even if reading the capabilities
    // failed.
    Bind(MCH_MASTER, kKindStereo, 2, &MmDeviceSet, &MmDeviceGet);
    Bind(MCH_BASS, kKindMono, 16, &MmToneSet, &MmToneGet);
    Bind(MCH_TREBLE, kKindMono, 0, &MmToneSet, &MmToneGet);
}

} // namespace

void BuildChannelTable()
{
    // Entries that nothing binds keep valid function pointers, so callers such as MonitorTarget
    // can use get without testing for null.
    ChannelTable.fill({ kKindNone, 0, &EmptySet, &EmptyGet });
    BindMidiDevices();
    BindWaveDevices();
    if (CardType == 3)
        BindAria();
    if (CardType == 46)
        BindRhsiWav();
    // The back ends above come before this step and can lose a channel to an auxiliary device;
    // those below come after it and replace what it bound.
    BindAuxDevices();
    if (IsDriverType(CardType))
        BindDriver();
    if (CardType == 21 || CardType == 42)
        BindAwp();
    if (IsMsMixMgrType(CardType))
        BindMsMixMgr();
    if (IsMmMixerType(CardType))
        BindMmMixer();
}

} // namespace cardmixer
