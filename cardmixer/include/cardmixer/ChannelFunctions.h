/*
 * Declares the functions that carry a channel's value to and from each kind of sound hardware.
 * Bind stores a setter, a getter and one parameter in a row of ChannelTable, and a MixerLine
 * reaches the hardware through that row. Since the signatures hold only the parameter and the
 * value, anything else that must last between calls, such as open handles, device numbers and
 * remembered levels, has its place in the one shared State. The notice functions are started with
 * the panel's window and stopped without arguments.
 */
#pragma once
// The set and get functions the channel table binds, family by family, with the program state
// they share, and the start and end of the hardware's change notices.

#include "cardmixer/ChannelTable.h"
#include "cardmixer/MixerLine.h"
#include "platform/VendorMixers.h"

#include <array>

namespace cardmixer {

// The group pointers own nothing. GroupList deletes the groups when it is cleared, so a pointer
// kept beyond that moment would lead RefreshRemembered to a deleted object; it must be null again
// by then.
struct CardState {
    // The three device numbers start at 0, which is also the first real device in the multimedia
    // calls, so 0 here cannot be taken to mean that no device was found.
    WORD privateDevice = 0;
    WORD secondDevice = 0;
    WORD selectionDevice = 0;
    HDRVR driver;
    // Needed as a flag of its own because driverName is already filled in at the start, so the
    // name alone does not tell whether the ids have been read.
    bool driverIdsRead = false;
    bool driverWaveCounted = false;
    WORD driverMid = 0xFFFF;
    WORD driverPid = 0xFFFF;
    // Room for 32 characters and the closing zero. The name given here takes 12 and stands until
    // another is copied over it.
    char driverName[33] = "cs31ba11.drv";
    int16_t driverOwnChanges = 0;
    DWORD driverSelection = 0;
    HMIXER mixer;
    WORD selectedSource = 0;
    BYTE combinedMaster[2] = { 0, 0 };
    // The AWP2MIX output lines' level bytes (left, right) the last time the master found them sounding.
    std::array<std::array<BYTE, 2>, 6> sounded {};
    DWORD toneWord = 0;
    HWND panel;
    CardDriverNotice notice {};
    // The panel's groups the functions refresh after a change that moves others.
    RefreshableGroup* phoneGroup = nullptr;
    RefreshableGroup* recordGainLevelGroup = nullptr;
    RefreshableGroup* recordGainStereoGroup = nullptr;
};
// Declared here and defined once elsewhere; a change made through one channel's function is
// therefore seen by the functions of the other channels.
extern CardState State;

// Refreshes one of the panel's remembered groups, when the panel has it.
inline void RefreshRemembered(RefreshableGroup* group)
{
    // Null is the ordinary starting value, not an error: a panel without a phone group leaves
    // phoneGroup null and the call does nothing. The test cannot recognise a group that has been
    // deleted.
    if (group)
        group->Refresh();
}
// Fresh state, an unbuilt channel table and no current library (tests).
void ResetCardState();

// Reads the driver's wave ids and name from the program's strings 580, 581 and 582.
void ReadCardDriverIds(HINSTANCE program);
void StartMixerNotifications(HWND panel, HINSTANCE program);
// Takes no window or handle, so whatever it ends must still be in the kept state when it is
// called.
void StopMixerNotifications();
void OpenCardDriver();
void OpenMixerDevice(HWND panel);
void DriverNoticesOn(HWND panel);
void DriverNoticesOff();
void CardDriverNotifyProc(WORD, WORD, WORD, WORD, WORD, WORD, WORD, WORD);
void CardDriverReplyProc(DWORD selection);
// Lies in the range Windows leaves to a program's own messages, 35 above WM_USER (1024 + 35 =
// 1059), and so stays clear of UM_HOTKEY at 1025.
constexpr UINT UM_DRIVERNOTIFY = 1059;

namespace fn {

// The MMSYSTEM calls bound directly share these shapes.
WORD AllWaveSet(WORD, DWORD value);
// The value holds both sides, left in the low word: 0xFFFF0000 is left silent and right full. A
// getter delivers its value through the pointer, and the returned WORD is a separate result.
WORD Item1SwitchSet(WORD device, DWORD value);
WORD Item1SwitchGet(WORD device, DWORD* value);
WORD Item16ValueSet(WORD device, DWORD value);
WORD Item16ValueGet(WORD device, DWORD* value);
WORD Item16SwitchSet(WORD device, DWORD value);
WORD Item16SwitchGet(WORD device, DWORD* value);
WORD ItemPairSet(WORD device, DWORD value);
WORD ItemPairGet(WORD device, DWORD* value);
WORD Item64Set(WORD device, DWORD value);
WORD Item64Get(WORD device, DWORD* value);
WORD Item8Set(WORD device, DWORD value);
WORD Item8Get(WORD device, DWORD* value);
WORD Item2Set(WORD device, DWORD value);
WORD Item2Get(WORD device, DWORD* value);
WORD Item4Set(WORD device, DWORD value);
WORD Item4Get(WORD device, DWORD* value);
WORD Item128Set(WORD device, DWORD value);
WORD Item128Get(WORD device, DWORD* value);
WORD SelectionSet(WORD input, DWORD value);
WORD SelectionGet(WORD input, DWORD* value);
WORD AltSet(WORD device, DWORD value);
WORD AltGet(WORD device, DWORD* value);
WORD VolumeAltSet(WORD device, DWORD value);
WORD InvertedSecondSet(WORD item, DWORD value);
WORD InvertedSecondGet(WORD item, DWORD* value);
// The unnamed parameter has to stay, or the function would no longer fit ChannelSetter and could
// not be bound.
WORD MonitorFollowSet(WORD, DWORD value);
WORD MonitorFollowGet(WORD, DWORD* value);

WORD TonePairSet(WORD line, DWORD value);
WORD TonePairGet(WORD line, DWORD* value);
// The parameter is a bit position rather than a device, so several channels can share this
// function, each bound with its own shift.
WORD InputBitsSet(WORD shift, DWORD value);
WORD InputBitsGet(WORD shift, DWORD* value);
WORD OutputBitsSet(WORD shift, DWORD value);
WORD OutputBitsGet(WORD shift, DWORD* value);
WORD ExclusiveInputSet(WORD shift, DWORD value);
WORD ExclusiveInputGet(WORD shift, DWORD* value);
WORD PrivateValueSet(WORD line, DWORD value);
WORD PrivateValueGet(WORD line, DWORD* value);
WORD PrivateSwitchSet(WORD line, DWORD value);
WORD PrivateSwitchGet(WORD line, DWORD* value);

WORD AztechGainSet(WORD device, DWORD value);
WORD AztechGainGet(WORD device, DWORD* value);
// Takes the bits themselves where InputBitsSet takes a shift: bit 3 is 8 here and 3 there. Both
// are plain WORDs, so the compiler does not notice a mix-up.
WORD AztechMaskSet(WORD bits, DWORD value);
WORD AztechMaskGet(WORD bits, DWORD* value);
WORD MwaveGainSet(WORD device, DWORD value);
WORD MwaveGainGet(WORD device, DWORD* value);
WORD MwaveRecInSet(WORD source, DWORD value);
WORD MwaveRecInGet(WORD source, DWORD* value);
WORD MwaveLineInSet(WORD source, DWORD value);
WORD MwaveLineInGet(WORD source, DWORD* value);
WORD Card33LevelSet(WORD setMessage, DWORD value);
// Receives the set message too, because a table row has one parameter for both directions; the
// message for reading has to be worked out from it.
WORD Card33LevelGet(WORD setMessage, DWORD* value);
WORD Card33InputSet(WORD input, DWORD value);
WORD Card33InputGet(WORD input, DWORD* value);

WORD DriverSelectSet(WORD input, DWORD value);
WORD DriverSelectGet(WORD input, DWORD* value);
WORD DriverModeSet(WORD mode, DWORD value);
WORD DriverModeGet(WORD mode, DWORD* value);
WORD DriverLevelSet(WORD line, DWORD value);
WORD DriverLevelGet(WORD line, DWORD* value);
WORD DriverSelectionLevelSet(WORD, DWORD value);
WORD DriverSelectionLevelGet(WORD, DWORD* value);
WORD DriverSwitchSet(WORD line, DWORD value);
WORD DriverSwitchGet(WORD line, DWORD* value);

WORD MixerMonoSet(WORD id, DWORD value);
WORD MixerMonoGet(WORD id, DWORD* value);
WORD MixerStereoSet(WORD id, DWORD value);
WORD MixerStereoGet(WORD id, DWORD* value);
WORD MixerSwitchSet(WORD id, DWORD value);
WORD MixerSwitchGet(WORD id, DWORD* value);
WORD MuxItemSet(WORD item, DWORD value);
WORD MuxItemGet(WORD item, DWORD* value);
WORD RecordGainSet(WORD base, DWORD value);
WORD RecordGainGet(WORD base, DWORD* value);
WORD PairSet(WORD index, DWORD value);
WORD PairGet(WORD index, DWORD* value);
WORD FourItemSet(WORD item, DWORD value);
WORD FourItemGet(WORD item, DWORD* value);
// The multiplexer's control id and item count on the current card.
struct MuxControl {
    DWORD id;
    // The Windows mixer calls move a multiplexer's flags all together, so this count sizes the
    // array even when one item changes: 4 items need four flags per channel.
    WORD items;
};
// The card is an argument rather than read from CardType, so the answer can be had for a card
// other than the installed one.
[[nodiscard]] MuxControl MultiplexerOf(int cardType);

WORD AwpLineSet(WORD line, DWORD value);
WORD AwpLineGet(WORD line, DWORD* value);
WORD AwpSourceSet(WORD code, DWORD value);
WORD AwpSourceGet(WORD code, DWORD* value);
WORD AwpSourceGainSet(WORD, DWORD value);
WORD AwpSourceGainGet(WORD, DWORD* value);
WORD AwpSwitchSet(WORD, DWORD value);
WORD AwpSwitchGet(WORD, DWORD* value);
WORD AwpCombinedSet(WORD, DWORD value);
WORD AwpCombinedGet(WORD, DWORD* value);
WORD AwpMasterScaledSet(WORD line, DWORD value);
WORD AwpMasterScaledGet(WORD line, DWORD* value);
WORD AwpUpperHalfSet(WORD line, DWORD value);
WORD AwpUpperHalfGet(WORD line, DWORD* value);

WORD AriaLevelSet(WORD line, DWORD value);
WORD AriaLevelGet(WORD line, DWORD* value);
WORD AriaHalfSet(WORD param, DWORD value);
WORD AriaHalfGet(WORD param, DWORD* value);
WORD AriaSwitchSet(WORD param, DWORD value);
WORD AriaSwitchGet(WORD param, DWORD* value);
WORD AriaToneSet(WORD param, DWORD value);
WORD AriaToneGet(WORD param, DWORD* value);
WORD AriaInputSet(WORD input, DWORD value);
WORD AriaInputGet(WORD input, DWORD* value);
WORD AriaMuteOnSet(WORD line, DWORD value);
WORD AriaMuteOnGet(WORD line, DWORD* value);
WORD AriaMuteOffSet(WORD line, DWORD value);
WORD AriaMuteOffGet(WORD line, DWORD* value);
WORD AriaMonitorSet(WORD line, DWORD value);
WORD AriaMonitorGet(WORD line, DWORD* value);

WORD MmDestinationSet(WORD destination, DWORD value);
WORD MmDestinationGet(WORD destination, DWORD* value);
WORD MmDeviceSet(WORD, DWORD value);
WORD MmDeviceGet(WORD, DWORD* value);
// Takes a shift like InputBitsSet, which lets one function serve more than one tone field.
WORD MmToneSet(WORD shift, DWORD value);
WORD MmToneGet(WORD shift, DWORD* value);
WORD MmConnectionSet(WORD destination, DWORD value);
WORD MmConnectionGet(WORD destination, DWORD* value);

// The device comes from the table row and not from the value, so a row of channels can share this
// pair, each bound to a different device.
WORD WaveInDeviceSet(WORD device, DWORD value);
WORD WaveInDeviceGet(WORD device, DWORD* value);
WORD WaveOutDeviceSet(WORD device, DWORD value);
WORD WaveOutDeviceGet(WORD device, DWORD* value);

} // namespace fn

} // namespace cardmixer
