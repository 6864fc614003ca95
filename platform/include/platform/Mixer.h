#pragma once
// The sound card's volume and mixer calls: auxiliary devices with their drivers' private messages,
// the mixer interface with its change notices, and installable drivers. They all reach the one
// virtual sound card of the desktop (see platform/testing/VirtualCard.h for how a test poses as a
// card). Records that hold no pointers keep their 16-bit byte layout.

#include "platform/Multimedia.h"

// Auxiliary devices
constexpr WORD AUXCAPS_CDAUDIO = 1;
constexpr WORD AUXCAPS_AUXIN = 2;
constexpr DWORD AUXCAPS_VOLUME = 0x0001;
constexpr DWORD AUXCAPS_LRVOLUME = 0x0002;

#pragma pack(push, 2)
struct AUXCAPS {
    WORD wMid;
    WORD wPid;
    VERSION vDriverVersion;
    char szPname[MAXPNAMELEN];
    WORD wTechnology;
    DWORD dwSupport;
};
struct MIXERCAPS {
    WORD wMid;
    WORD wPid;
    VERSION vDriverVersion;
    char szPname[MAXPNAMELEN];
    DWORD fdwSupport;
    DWORD cDestinations;
};
#pragma pack(pop)
static_assert(sizeof(AUXCAPS) == 44);
static_assert(sizeof(MIXERCAPS) == 46);

// One control's values: cChannels × max(1, cMultipleItems) 32-bit values at paDetails. cbStruct is
// 24, the record's size on the original, whatever the native size.
struct MIXERCONTROLDETAILS {
    DWORD cbStruct;
    DWORD dwControlID;
    DWORD cChannels;
    DWORD cMultipleItems;
    DWORD cbDetails;
    LPVOID paDetails;
};
constexpr DWORD kMixerControlDetailsSize = 24;

using LPAUXCAPS = AUXCAPS*;
using LPMIXERCAPS = MIXERCAPS*;
using LPMIXERCONTROLDETAILS = MIXERCONTROLDETAILS*;
using LPHMIXER = HMIXER*;

// Posted to a mixer handle's callback window after every change of a control: wParam the handle,
// lParam the control's id.
constexpr UINT MM_MIXM_CONTROL_CHANGE = 0x3D1;
constexpr UINT MM_MIXM_LINE_CHANGE = 0x3D0;

UINT auxGetNumDevs();
MMRESULT auxGetDevCaps(UINT deviceId, LPAUXCAPS caps, UINT size);
MMRESULT auxGetVolume(UINT deviceId, LPDWORD volume);
MMRESULT auxSetVolume(UINT deviceId, DWORD volume); // low word left, high word right
// A message to the device's driver; what it means depends on the driver (its dialect). Far
// pointers travel in the parameters.
DWORD auxOutMessage(UINT deviceId, UINT message, DWORD_PTR param1, DWORD_PTR param2);

UINT mixerGetNumDevs();
MMRESULT mixerGetDevCaps(UINT deviceId, LPMIXERCAPS caps, UINT size);
MMRESULT mixerGetID(HMIXER handle, UINT* deviceId, DWORD flags);
// With CALLBACK_WINDOW the callback is a window handle that gets MM_MIXM_CONTROL_CHANGE.
MMRESULT mixerOpen(LPHMIXER handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT mixerClose(HMIXER handle);
// A driver-defined message; 0 when the driver does it.
DWORD mixerMessage(HMIXER handle, UINT message, DWORD_PTR param1, DWORD_PTR param2);
MMRESULT mixerGetLineInfo(HMIXER handle, LPVOID line, DWORD flags);
MMRESULT mixerGetLineControls(HMIXER handle, LPVOID controls, DWORD flags);
MMRESULT mixerGetControlDetails(HMIXER handle, LPMIXERCONTROLDETAILS details, DWORD flags);
MMRESULT mixerSetControlDetails(HMIXER handle, LPMIXERCONTROLDETAILS details, DWORD flags);

// Installable drivers, by file name. A driver calls back into the program through procedures it is
// given in its messages.
HDRVR OpenDriver(LPCSTR driverName, LPCSTR sectionName, LPARAM param);
LRESULT CloseDriver(HDRVR driver, LPARAM param1, LPARAM param2); // nonzero when closed
LRESULT SendDriverMessage(HDRVR driver, UINT message, LPARAM param1, LPARAM param2);
