// Channel functions over the card drivers' private auxiliary messages: the item protocol, the
// alternative and inverted levels, and the monitor that follows the input switch.

#include "cardmixer/CardTable.h"
#include "cardmixer/ChannelFunctions.h"
#include "platform/Mixer.h"

namespace cardmixer::fn {

namespace {

// The pairs do not share one order: the item read comes before its write, but the alternative
// write, 1012, comes before its read, 1013.
constexpr UINT kItemRead = 1101;
constexpr UINT kItemWrite = 1102;
constexpr UINT kSecondRead = 1103;
constexpr UINT kSecondWrite = 1104;
constexpr UINT kAltWrite = 1012;
constexpr UINT kAltRead = 1013;
// A switch that is on reads as a full 16-bit level, so testing the low word works for switches and
// levels alike.
constexpr DWORD kOn = 0xFFFF;

// The driver writes its answer through this address, so the variable has to live until
// auxOutMessage returns.
DWORD_PTR Far(DWORD* value) { return reinterpret_cast<DWORD_PTR>(value); }

WORD WriteItem(WORD device, DWORD item, DWORD value)
{
    return static_cast<WORD>(auxOutMessage(device, kItemWrite, item, value));
}

// A failing read leaves the caller's value.
WORD ReadItem(WORD device, DWORD item, DWORD* value)
{
    // The driver works on a copy seeded with the caller's value, so parts it does not write keep
    // that value and a failing call changes nothing.
    DWORD answer = *value;
    WORD result = static_cast<WORD>(auxOutMessage(device, kItemRead, item, Far(&answer)));
    if (result == 0)
        *value = answer;
    return result;
}

WORD ReadSwitch(WORD device, DWORD item, DWORD* value, DWORD test)
{
    DWORD answer = 0;
    WORD result = ReadItem(device, item, &answer);
    // test names the bits that mean on: with 0xFFFFFFFF any non-zero answer counts, with 1 an
    // answer of 2 reads as off.
    if (result == 0)
        *value = (answer & test) ? kOn : 0;
    return result;
}

// A switch item moves the record gain and the phone switch with it.
WORD WriteSwitchItem(WORD device, DWORD item, DWORD value)
{
    WORD result = WriteItem(device, item, value);
    RefreshRemembered(State.recordGainLevelGroup);
    RefreshRemembered(State.phoneGroup);
    return result;
}

} // namespace

WORD AllWaveSet(WORD, DWORD value)
{
    UINT count = waveOutGetNumDevs();
    // The device argument is ignored and the low word goes to both sides of each wave output:
    // 0x8000 * 0x10001 = 0x80008000. Failures of single devices are not reported.
    for (UINT d = 0; d < count; ++d)
        waveOutSetVolume(d, LOWORD(value) * DWORD(0x10001));
    return 0;
}

WORD Item2Set(WORD device, DWORD value) { return WriteItem(device, 2, value); }
WORD Item2Get(WORD device, DWORD* value) { return ReadItem(device, 2, value); }
WORD Item8Set(WORD device, DWORD value) { return WriteItem(device, 8, value); }
WORD Item8Get(WORD device, DWORD* value) { return ReadItem(device, 8, value); }
WORD Item128Set(WORD device, DWORD value) { return WriteItem(device, 128, value); }
WORD Item128Get(WORD device, DWORD* value) { return ReadItem(device, 128, value); }

WORD Item4Set(WORD device, DWORD value) { return WriteSwitchItem(device, 4, value); }
WORD Item4Get(WORD device, DWORD* value) { return ReadSwitch(device, 4, value, 0xFFFFFFFF); }

WORD Item16SwitchSet(WORD device, DWORD value) { return WriteSwitchItem(device, 16, value); }
WORD Item16SwitchGet(WORD device, DWORD* value) { return ReadSwitch(device, 16, value, 0xFFFFFFFF); }

WORD Item1SwitchSet(WORD device, DWORD value)
{
    // The item takes 1 or 0, so any non-zero level counts as on. Items 4 and 16 refresh the level
    // and phone groups; this one refreshes the stereo group.
    WORD result = WriteItem(device, 1, LOWORD(value) ? 1 : 0);
    RefreshRemembered(State.recordGainStereoGroup);
    return result;
}
WORD Item1SwitchGet(WORD device, DWORD* value) { return ReadSwitch(device, 1, value, 1); }

WORD Item16ValueSet(WORD device, DWORD value)
{
    // Card 5 uses item 16 as a switch: it is written as 1 or 0 but answers with bit 0x10. Other
    // cards exchange the plain value.
    if (CardType == 5)
        value = LOWORD(value) ? 1 : 0;
    return WriteItem(device, 16, value);
}
WORD Item16ValueGet(WORD device, DWORD* value)
{
    if (CardType == 5)
        return ReadSwitch(device, 16, value, 0x10);
    return ReadItem(device, 16, value);
}

WORD ItemPairSet(WORD device, DWORD value)
{
    // The high word, the right side, goes to item 32 and the low word to item 64, so 0xFFFF0000
    // writes 1 and then 0. The result is that of the second write.
    WriteItem(device, 32, HIWORD(value) != 0);
    return WriteItem(device, 64, LOWORD(value) != 0);
}
WORD ItemPairGet(WORD device, DWORD* value)
{
    // Both start at 0, so a side whose read fails shows as off. The items are written as 0 or 1
    // but answer with their own number as the bit, 0x20 and 0x40.
    DWORD right = 0;
    DWORD left = 0;
    WORD result = ReadItem(device, 32, &right) | ReadItem(device, 64, &left);
    *value = MAKELONG((left & 0x40) ? kOn : 0, (right & 0x20) ? kOn : 0);
    return result;
}

WORD Item64Set(WORD device, DWORD value) { return WriteItem(device, 64, value); }
WORD Item64Get(WORD device, DWORD* value) { return ReadItem(device, 64, value); }

WORD SelectionSet(WORD input, DWORD value)
{
    // Choosing an input replaces the one before it, so there is nothing to write for switching one
    // off, and that counts as success.
    if (LOWORD(value) == 0)
        return 0;
    WORD result = WriteItem(State.selectionDevice, 1, input);
    RefreshRemembered(State.recordGainLevelGroup);
    RefreshRemembered(State.phoneGroup);
    return result;
}
WORD SelectionGet(WORD input, DWORD* value)
{
    DWORD answer = 0;
    WORD result = ReadItem(State.selectionDevice, 1, &answer);
    // An answer of 3 makes input 3 read as on and the others as off.
    if (result == 0)
        *value = LOWORD(answer) == input ? kOn : 0;
    return result;
}

WORD AltSet(WORD device, DWORD value) { return static_cast<WORD>(auxOutMessage(device, kAltWrite, 0, value)); }
WORD AltGet(WORD device, DWORD* value) { return static_cast<WORD>(auxOutMessage(device, kAltRead, 0, Far(value))); }

WORD VolumeAltSet(WORD device, DWORD value)
{
    // The ordinary volume is set along with the alternative level, and the second call's result is
    // returned.
    auxSetVolume(device, value);
    return AltSet(device, value);
}

WORD InvertedSecondSet(WORD item, DWORD value)
{
    // The driver's scale runs the other way, so both words are inverted: 0xFFFF0000 is sent as
    // 0x0000FFFF. Item 8 receives the same value before the item asked for.
    DWORD inverted = ~value;
    auxOutMessage(State.privateDevice, kSecondWrite, 8, inverted);
    return static_cast<WORD>(auxOutMessage(State.privateDevice, kSecondWrite, item, inverted));
}
WORD InvertedSecondGet(WORD item, DWORD* value)
{
    // Inverted on the way in and again on the way out, so parts of the answer the driver leaves
    // alone come back as the caller had them.
    DWORD answer = ~*value;
    WORD result = static_cast<WORD>(auxOutMessage(State.privateDevice, kSecondRead, item, Far(&answer)));
    if (result == 0)
        *value = ~answer;
    return result;
}

// The monitor slider moves the line level while the line input is on, else the microphone's.
namespace {
const ChannelEntry& MonitorTarget()
{
    // Starts at 0, so a read that fails without writing an answer chooses the microphone.
    DWORD on = 0;
    const ChannelEntry& input = ChannelTable[MCH_SRC_AUX];
    input.get(input.parameter, &on);
    return ChannelTable[LOWORD(on) ? MCH_LINE : MCH_MIC];
}
} // namespace

WORD MonitorFollowSet(WORD, DWORD value)
{
    // The target is looked up on each call because the input switch can change between two slider
    // moves. Neither MCH_LINE nor MCH_MIC may be bound to this pair of functions, or the calls
    // would go round in a circle.
    const ChannelEntry& target = MonitorTarget();
    return target.set(target.parameter, value);
}
WORD MonitorFollowGet(WORD, DWORD* value)
{
    const ChannelEntry& target = MonitorTarget();
    return target.get(target.parameter, value);
}

} // namespace cardmixer::fn
