// Channel functions over the vendor mixer libraries: AWP2MIX with its master scaling, ARIA's
// requests, MMMIXER's open-act-close calls and RHSIWAV's wave devices.

#include "cardmixer/CardTable.h"
#include "cardmixer/ChannelFunctions.h"
#include "cardmixer/MixerLibrary.h"

#include <algorithm>
#include <array>
#include <span>

namespace cardmixer::fn {

namespace {

constexpr DWORD kOn = 0xFFFF;

BYTE HighByte(WORD w) { return static_cast<BYTE>(w >> 8); }

// AWP2MIX

constexpr std::array<WORD, 6> kMuteMap { 0, 1, 0, 8, 4, 16 };

// Without a current AWP2MIX library every request answers 0, the same as a real answer of 0, so
// readers then see a zero level, source 0 or a switch that is off.
LRESULT Awp(UINT code, WPARAM w, LPARAM l)
{
    AwpMixLibrary* library = CurrentLibraryAs<AwpMixLibrary>();
    return library ? library->Control(State.panel, code, w, l) : 0;
}

WORD AwpWriteLevel(WORD line, BYTE left, BYTE right)
{
    if (CardType == 42 && line <= 3)
        Awp(AWPM_MUTE, static_cast<WPARAM>(line + 8), left == 0 && right == 0 ? 1 : 0);
    if (CardType == 21 && line < kMuteMap.size() && kMuteMap[line])
        Awp(left == 0 ? AWPM_MUTE : AWPM_UNMUTE, kMuteMap[line], 0);
    return static_cast<WORD>(Awp(AWPM_SETLEVEL, line, MAKELONG(left, right)));
}

// The line's two sides as high bytes of 16-bit words; a muted line reads 0.
DWORD AwpReadLevel(WORD line)
{
    WORD bytes[2] = { 0, 0 };
    Awp(AWPM_GETLEVEL, line, reinterpret_cast<LPARAM>(bytes));
    DWORD value = MAKELONG(static_cast<WORD>(bytes[0] << 8), static_cast<WORD>(bytes[1] << 8));
    if (CardType == 42 && line <= 3 && Awp(AWPM_GETMUTE, static_cast<WPARAM>(line + 8), 0))
        return 0;
    if (CardType == 21 && line < kMuteMap.size()) {
        DWORD mask = 0;
        Awp(AWPM_GETMUTE, 0, reinterpret_cast<LPARAM>(&mask));
        // Lines whose map entry is 0 never match the mask, so they report their level whatever is
        // muted.
        if (mask & kMuteMap[line])
            return 0;
    }
    return value;
}

// ARIA

DWORD Aria(UINT request, UINT w, DWORD_PTR value)
{
    AriaLibrary* library = CurrentLibraryAs<AriaLibrary>();
    return library ? library->Msg(request, w, value) : 0;
}

DWORD_PTR Far(DWORD* value) { return reinterpret_cast<DWORD_PTR>(value); }

// MMMIXER: every call opens the mixer, acts and closes it.

template <class Act> WORD WithMmMixer(Act act)
{
    // A missing library or a failed open returns 1 without running act, so a getter then leaves
    // the caller's value untouched. Once the mixer is open, act's own result is returned, after
    // the handle has been closed.
    MmMixerLibrary* library = CurrentLibraryAs<MmMixerLibrary>();
    if (!library)
        return 1;
    WORD handle = 0;
    if (library->Open(&handle) != 0)
        return 1;
    WORD result = act(*library, handle);
    library->Close(handle);
    return result;
}

// On cards other than 16 the library has the two sides in opposite words. Swapping twice gives the
// first value back, so one function serves both setters and getters.
DWORD Swapped(DWORD value) { return CardType == 16 ? value : MAKELONG(HIWORD(value), LOWORD(value)); }

// RHSIWAV
RhsiWavLibrary* Rhsi() { return CurrentLibraryAs<RhsiWavLibrary>(); }

} // namespace

WORD AwpLineSet(WORD line, DWORD value) { return AwpWriteLevel(line, HighByte(LOWORD(value)), HighByte(HIWORD(value))); }
WORD AwpLineGet(WORD line, DWORD* value)
{
    *value = AwpReadLevel(line);
    return 0;
}

WORD AwpSourceSet(WORD code, DWORD)
{
    WORD result = static_cast<WORD>(Awp(AWPM_SETSOURCE, code, 0));
    // The source gain functions address whichever source is selected, so the gain group has to
    // read and write again after the source has changed, not before.
    if (State.recordGainStereoGroup) {
        State.recordGainStereoGroup->Refresh();
        State.recordGainStereoGroup->WriteLine();
    }
    return result;
}
WORD AwpSourceGet(WORD code, DWORD* value)
{
    *value = static_cast<WORD>(Awp(AWPM_GETSOURCE, 0, 0)) == code ? kOn : 0;
    return 0;
}

WORD AwpSourceGainSet(WORD, DWORD value) { return AwpLineSet(static_cast<WORD>(Awp(AWPM_GETSOURCE, 0, 0) + 5), value); }
WORD AwpSourceGainGet(WORD, DWORD* value) { return AwpLineGet(static_cast<WORD>(Awp(AWPM_GETSOURCE, 0, 0) + 5), value); }

WORD AwpSwitchSet(WORD, DWORD value) { return static_cast<WORD>(Awp(AWPM_SETSWITCH, LOWORD(value) ? 1 : 0, 0)); }
WORD AwpSwitchGet(WORD, DWORD* value)
{
    *value = Awp(AWPM_GETSWITCH, 0, 0) ? kOn : 0;
    return 0;
}

namespace {

// The card has no master of its own: the combined output is read as the loudest of its output
// lines, which are wave, CD and synthesizer on card 21 and those and the microphone on card 42.
std::span<const WORD> CombinedLines()
{
    static constexpr std::array<WORD, 3> kCard21 { 1, 4, 3 };
    static constexpr std::array<WORD, 4> kCard42 { 0, 1, 2, 3 };
    return CardType == 42 ? std::span<const WORD>(kCard42) : std::span<const WORD>(kCard21);
}

// The master the panel writes back for the level it reads from a line this loud. The panel's
// scale is coarser than the card's, so this may lie a step below the line.
BYTE MasterAsShown(BYTE loudest)
{
    return HighByte(VolumeFromLevel(LevelFromVolume(static_cast<WORD>(loudest << 8))));
}

} // namespace

// The master is a scale of the lines, and the panel binds only the master: so that a move is heard,
// the lines it is read from are scaled so the loudest reaches the new level and the others keep
// their proportions. Silence keeps no proportions, so from silence the lines come back in those
// they had when the master last found them sounding: a line that was off stays off. A master at
// the level the panel shows for the loudest line (an unmute, a click that moves nothing) keeps the
// lines exactly as they were.
WORD AwpCombinedSet(WORD, DWORD value)
{
    const std::array<BYTE, 2> master { HighByte(LOWORD(value)), HighByte(HIWORD(value)) };
    // Stored even if no line needs a write, because the scaled and upper-half functions below
    // compute with this master.
    State.combinedMaster[0] = master[0];
    State.combinedMaster[1] = master[1];
    using LineLevels = decltype(CardState::sounded);
    LineLevels now {};
    for (WORD line : CombinedLines()) {
        DWORD level = AwpReadLevel(line);
        now[line] = { HighByte(LOWORD(level)), HighByte(HIWORD(level)) };
    }
    auto loudestOf = [](const LineLevels& lines, int side) {
        BYTE loudest = 0;
        for (WORD line : CombinedLines())
            loudest = std::max(loudest, lines[line][side]);
        return loudest;
    };
    LineLevels wanted {};
    for (int side : { 0, 1 }) {
        // Each side is remembered only while something sounds on it. Lines at 50 and 25 pulled
        // down to 0 leave 50 and 25 remembered, and a master of 100 then brings them back as 100
        // and 50.
        if (loudestOf(now, side))
            for (WORD line : CombinedLines())
                State.sounded[line][side] = now[line][side];
        const BYTE loudest = loudestOf(State.sounded, side);
        // The panel's coarser scale could turn an unmoved master into a slightly lower one. Taking
        // loudest itself as the target makes the division below return each remembered level
        // exactly.
        const BYTE target = loudest && master[side] == MasterAsShown(loudest) ? loudest : master[side];
        // Nothing ever sounded on this side: every line comes to the master's level.
        for (WORD line : CombinedLines())
            wanted[line][side] = loudest
                ? static_cast<BYTE>(std::min<DWORD>(255, DWORD(State.sounded[line][side]) * target / loudest))
                : master[side];
    }
    // Unchanged lines are skipped, which also spares them the mute requests in AwpWriteLevel. One
    // changed side is enough to write both.
    for (WORD line : CombinedLines())
        if (wanted[line] != now[line])
            AwpWriteLevel(line, wanted[line][0], wanted[line][1]);
    return 0;
}
// Reading has a side effect: the result is kept in State.combinedMaster, which the scaled
// functions use.
WORD AwpCombinedGet(WORD, DWORD* value)
{
    for (WORD line : CombinedLines()) {
        DWORD level = AwpReadLevel(line);
        State.combinedMaster[0] = std::max(State.combinedMaster[0], HighByte(LOWORD(level)));
        State.combinedMaster[1] = std::max(State.combinedMaster[1], HighByte(HIWORD(level)));
    }
    *value = MAKELONG(static_cast<WORD>(State.combinedMaster[0] << 8), static_cast<WORD>(State.combinedMaster[1] << 8));
    return 0;
}

namespace {

// Working with master + 1 and x + 1 makes a full master exact: 255 returns x unchanged. A master
// of 127 turns 127 into (128 * 128 - 1) / 256 = 63, and a master of 0 gives 0 for any x.
BYTE MasterScaled(BYTE master, BYTE x) { return static_cast<BYTE>((DWORD(master + 1) * DWORD(x + 1) - 1) / 256); }
// Roughly reverses MasterScaled on a level held in the high byte, rounding down. With master 127,
// a word of 16128 (level 63) gives 16129 / 128 = 126, less 1 is 125, returned as 32000.
WORD UnscaleMaster(BYTE master, WORD word)
{
    DWORD q = (DWORD(word) + 1) / DWORD(master + 1);
    // A quotient of 0, as for word 0 under master 127, must stay 0, since the unsigned decrement
    // would wrap.
    if (q)
        --q;
    return static_cast<WORD>(q << 8);
}
// Squeezes the panel's whole range into the top half of the line's: with master 255, side 0 gives
// 128 and side 65535 gives 255. Lower masters scale that range down.
BYTE UpperHalf(BYTE master, WORD side)
{
    DWORD y = side / 512u;
    return static_cast<BYTE>((DWORD(master + 1) * (y + 129) - 1) / 256);
}
WORD UnscaleUpperHalf(BYTE master, WORD word)
{
    // The floor of 129 maps anything below the upper half to 0 and keeps the unsigned subtraction
    // below from wrapping. With master 255, level 255 gives q = 255 and returns 126 * 512 = 64512.
    DWORD q = std::max<DWORD>((DWORD(word) + 1) / DWORD(master + 1), 129);
    return static_cast<WORD>((q - 129) << 9);
}

} // namespace

// The result depends on the stored master of each side, so State.combinedMaster has to be current
// before the call.
WORD AwpMasterScaledSet(WORD line, DWORD value)
{
    return AwpWriteLevel(line, MasterScaled(State.combinedMaster[0], HighByte(LOWORD(value))),
        MasterScaled(State.combinedMaster[1], HighByte(HIWORD(value))));
}
WORD AwpMasterScaledGet(WORD line, DWORD* value)
{
    DWORD read = AwpReadLevel(line);
    *value = MAKELONG(UnscaleMaster(State.combinedMaster[0], LOWORD(read)), UnscaleMaster(State.combinedMaster[1], HIWORD(read)));
    return 0;
}
WORD AwpUpperHalfSet(WORD line, DWORD value)
{
    return AwpWriteLevel(line, UpperHalf(State.combinedMaster[0], LOWORD(value)), UpperHalf(State.combinedMaster[1], HIWORD(value)));
}
WORD AwpUpperHalfGet(WORD line, DWORD* value)
{
    DWORD read = AwpReadLevel(line);
    *value = MAKELONG(UnscaleUpperHalf(State.combinedMaster[0], LOWORD(read)),
        UnscaleUpperHalf(State.combinedMaster[1], HIWORD(read)));
    return 0;
}

WORD AriaLevelSet(WORD line, DWORD value)
{
    // Each side is halved on its own, so 65535 is sent as 32767; the getter doubles it again.
    return static_cast<WORD>(Aria(2, line, MAKELONG(LOWORD(value) / 2, HIWORD(value) / 2)));
}
// One shift doubles both sides at once. That works while each is at most 32767, as the setter
// sends them, because no bit then crosses from the low word into the high one. 32767 comes back as
// 65534.
WORD AriaLevelGet(WORD line, DWORD* value)
{
    DWORD answer = 0;
    WORD result = static_cast<WORD>(Aria(1, line, Far(&answer)));
    *value = answer << 1;
    return result;
}
WORD AriaHalfSet(WORD param, DWORD value) { return static_cast<WORD>(Aria(22, param, MAKELONG(LOWORD(value) / 2, LOWORD(value) / 2))); }
WORD AriaHalfGet(WORD param, DWORD* value)
{
    DWORD answer = 0;
    WORD result = static_cast<WORD>(Aria(21, param, Far(&answer)));
    *value = answer << 1;
    return result;
}
WORD AriaSwitchSet(WORD param, DWORD value) { return static_cast<WORD>(Aria(22, param, value)); }
WORD AriaSwitchGet(WORD param, DWORD* value) { return static_cast<WORD>(Aria(21, param, Far(value))); }

namespace {
constexpr WORD kToneStep = 4500;
// Codes count from 1 in steps of 4500, and code 0 reads the same as code 8, 31500. A tone of 10000
// is set as code 3 and reads back as 9000, the start of its step.
WORD ToneFromCode(WORD code) { return static_cast<WORD>((code == 0 ? 7 : code - 1) * kToneStep); }
} // namespace

WORD AriaToneSet(WORD param, DWORD value)
{
    WORD code = static_cast<WORD>(LOWORD(value) / kToneStep + 1);
    return static_cast<WORD>(Aria(22, param, MAKELONG(code, code)));
}
WORD AriaToneGet(WORD param, DWORD* value)
{
    DWORD answer = 0;
    WORD result = static_cast<WORD>(Aria(21, param, Far(&answer)));
    *value = MAKELONG(ToneFromCode(LOWORD(answer)), ToneFromCode(HIWORD(answer)));
    return result;
}

WORD AriaInputSet(WORD input, DWORD) { return static_cast<WORD>(Aria(4, input, 0)); }
WORD AriaInputGet(WORD input, DWORD* value)
{
    *value = Aria(3, 0, 0) == input ? kOn : 0;
    return 0;
}

namespace {
// Two choices can share one input and differ only in this flag, so the flag is set first and the
// input selected after it.
WORD AriaMuteSelect(WORD line, DWORD value, bool muteOn)
{
    Aria(6, line, muteOn ? 1 : 0);
    return AriaInputSet(line, value);
}
WORD AriaMuteState(WORD line, DWORD* value, bool muteOn)
{
    // A choice reads on only if the flag matches and its input is the selected one, so the two
    // choices on a line never both read on.
    bool answer = Aria(5, line, 0) != 0;
    if (answer == muteOn)
        return AriaInputGet(line, value);
    *value = 0;
    return 0;
}
} // namespace

WORD AriaMuteOnSet(WORD line, DWORD value) { return AriaMuteSelect(line, value, true); }
WORD AriaMuteOnGet(WORD line, DWORD* value) { return AriaMuteState(line, value, true); }
WORD AriaMuteOffSet(WORD line, DWORD value) { return AriaMuteSelect(line, value, false); }
WORD AriaMuteOffGet(WORD line, DWORD* value) { return AriaMuteState(line, value, false); }
WORD AriaMonitorSet(WORD line, DWORD value) { return static_cast<WORD>(Aria(8, line, LOWORD(value) ? 1 : 0)); }
WORD AriaMonitorGet(WORD line, DWORD* value)
{
    *value = Aria(7, line, 0) ? kOn : 0;
    return 0;
}

WORD MmDestinationSet(WORD destination, DWORD value)
{
    return WithMmMixer([&](MmMixerLibrary& lib, WORD h) { return lib.SetControl(h, destination, kMmMixerVolume, Swapped(value)); });
}
WORD MmDestinationGet(WORD destination, DWORD* value)
{
    return WithMmMixer([&](MmMixerLibrary& lib, WORD h) {
        // The caller's value is the starting content, so it must be initialised; if GetControl
        // leaves raw alone, the second swap restores it.
        DWORD raw = Swapped(*value);
        WORD result = lib.GetControl(h, destination, kMmMixerVolume, &raw);
        *value = Swapped(raw);
        return result;
    });
}
WORD MmDeviceSet(WORD, DWORD value) { return MmDestinationSet(kMmMixerDeviceTarget, value); }
WORD MmDeviceGet(WORD, DWORD* value) { return MmDestinationGet(kMmMixerDeviceTarget, value); }

WORD MmToneSet(WORD shift, DWORD value)
{
    // The library takes all tones in one word, so only the byte at shift is replaced and the rest
    // comes from State.toneWord. With shift 16, a value of 0x8000 puts 0x80 in bits 16 to 23.
    DWORD byteMask = DWORD(0xFF) << shift;
    State.toneWord = (State.toneWord & ~byteMask) | (DWORD(HighByte(LOWORD(value))) << shift);
    return WithMmMixer([&](MmMixerLibrary& lib, WORD h) { return lib.SetControl(h, kMmMixerDeviceTarget, kMmMixerTone, State.toneWord); });
}
WORD MmToneGet(WORD shift, DWORD* value)
{
    return WithMmMixer([&](MmMixerLibrary& lib, WORD h) {
        // Reads into the shared word itself, so a later MmToneSet keeps the other tone as the card
        // last reported it.
        WORD result = lib.GetControl(h, kMmMixerDeviceTarget, kMmMixerTone, &State.toneWord);
        *value = static_cast<WORD>(((State.toneWord >> shift) & 0xFF) << 8);
        return result;
    });
}

WORD MmConnectionSet(WORD destination, DWORD value)
{
    return WithMmMixer([&](MmMixerLibrary& lib, WORD h) { return lib.SetConnections(h, destination, LOWORD(value) ? 2 : 1); });
}
WORD MmConnectionGet(WORD destination, DWORD* value)
{
    return WithMmMixer([&](MmMixerLibrary& lib, WORD h) {
        // Starting from 0 makes a read that fills nothing come out as off. The test against 32
        // below is needed because shifting a 32-bit value that far is undefined.
        DWORD mask = 0;
        WORD result = lib.GetConnections(h, kMmMixerConnectionsTarget, &mask);
        *value = destination < 32 && (mask & (DWORD(1) << destination)) ? kOn : 0;
        return result;
    });
}

WORD WaveInDeviceSet(WORD device, DWORD)
{
    // The value is ignored: a call always selects the device, and another one's selection is what
    // makes it read off.
    if (RhsiWavLibrary* library = Rhsi())
        library->SetWidmDevice(device);
    return 0;
}
WORD WaveInDeviceGet(WORD device, DWORD* value)
{
    RhsiWavLibrary* library = Rhsi();
    *value = library && library->GetWidmDevice() == device ? kOn : 0;
    return 0;
}
WORD WaveOutDeviceSet(WORD device, DWORD)
{
    if (RhsiWavLibrary* library = Rhsi())
        library->SetWodmDevice(device);
    return 0;
}
WORD WaveOutDeviceGet(WORD device, DWORD* value)
{
    RhsiWavLibrary* library = Rhsi();
    *value = library && library->GetWodmDevice() == device ? kOn : 0;
    return 0;
}

} // namespace cardmixer::fn
