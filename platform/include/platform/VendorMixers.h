#pragma once
// The forms of the sound-card vendors' mixer libraries and of the card's installable driver, as
// programs call them once found by name. The libraries live in the system folder and are loaded
// with LoadLibrary; their functions are found with GetProcAddress.

#include "platform/Mixer.h"

// MMMIXER.DLL: "mixGetNumDevs", "mixGetDevCaps" (a 54-byte record: destination count at byte 38,
// connection count at byte 40), "mixOpen", "mixClose", "mixGetErrorText", "mixGetControl",
// "mixSetControl", "mixGetConnections", "mixSetConnections". Target 256 is the device, 257 its
// connections; control type 2 is a volume, 8 the tone word.
using MixGetNumDevsProc = WORD (*)();
using MixGetDevCapsProc = WORD (*)(WORD device, LPVOID caps, WORD size);
using MixOpenProc = WORD (*)(WORD* handle, WORD reserved, DWORD flags);
using MixCloseProc = WORD (*)(WORD handle);
using MixGetErrorTextProc = WORD (*)(WORD error, LPSTR text, WORD size);
using MixGetControlProc = WORD (*)(WORD handle, WORD target, DWORD type, LPDWORD value);
using MixSetControlProc = WORD (*)(WORD handle, WORD target, DWORD type, DWORD value);
using MixGetConnectionsProc = WORD (*)(WORD handle, WORD target, LPDWORD mask);
using MixSetConnectionsProc = WORD (*)(WORD handle, WORD target, DWORD state);
constexpr WORD kMmMixerCapsSize = 54;
constexpr WORD kMmMixerDeviceTarget = 256;
constexpr WORD kMmMixerConnectionsTarget = 257;
constexpr DWORD kMmMixerVolume = 2;
constexpr DWORD kMmMixerTone = 8;

// AWP2MIX.DLL: "MixerExist", "LoadMixer", "UnloadMixer", "MIXERCONTROL". A loaded window gets the
// change codes posted.
using MixerExistProc = BOOL (*)();
using LoadMixerProc = BOOL (*)(HWND window, LPVOID record12);
using UnloadMixerProc = BOOL (*)(HWND window, LPVOID record12);
using MixerControlProc = LRESULT (*)(HWND window, UINT code, WPARAM wParam, LPARAM lParam);
constexpr UINT AWPM_GETLEVEL = 1280;
constexpr UINT AWPM_SETLEVEL = 1281;
constexpr UINT AWPM_GETSOURCE = 1282;
constexpr UINT AWPM_SETSOURCE = 1283;
constexpr UINT AWPM_GETMUTE = 1284;
constexpr UINT AWPM_MUTE = 1285;
constexpr UINT AWPM_UNMUTE = 1286;
constexpr UINT AWPM_GETSWITCH = 1287;
constexpr UINT AWPM_SETSWITCH = 1288;

// ARIA.DRV: "AriaMsg"(request, wParam, value): the value is two 16-bit words, or a far pointer for
// requests that read into the caller's record (0, 1, 21). Requests 3, 5 and 7 answer in the result.
using AriaMsgProc = DWORD (*)(UINT request, UINT wParam, DWORD_PTR value);
constexpr WORD kAriaCapsSize = 16;
constexpr size_t kAriaFeatureWord = 0; // offsets in the capability record
constexpr size_t kAriaCountWord = 2;

// RHSIWAV.DRV: the wave devices in use.
using GetWodmDeviceProc = WORD (*)();
using SetWodmDeviceProc = void (*)(WORD device);
using GetWidmDeviceProc = WORD (*)();
using SetWidmDeviceProc = void (*)(WORD device);

// SFX.DRV
using SfxSetVolumeProc = void (*)(WORD level);
using SfxGetVolumeProc = WORD (*)();
using SfxActionProc = void (*)();

// The card's installable driver (SendDriverMessage).
constexpr UINT CDRV_SELECT = 0x4002;
constexpr UINT CDRV_QUERYSELECT = 0x4004;
constexpr UINT CDRV_SETLEVEL = 0x4006;
constexpr UINT CDRV_GETLEVEL = 0x4007;
constexpr UINT CDRV_SETSWITCH = 0x4008;
constexpr UINT CDRV_GETSWITCH = 0x4009;
constexpr UINT CDRV_GETMODE = 0x4011;
constexpr UINT CDRV_SETMODE = 0x4012;
constexpr UINT CDRV_NOTIFYON = 0x4021;
constexpr UINT CDRV_NOTIFYOFF = 0x4022;
// The record CDRV_NOTIFYON and CDRV_NOTIFYOFF carry: the procedure the driver calls with eight
// 16-bit words (the fourth the window, the first and the last two the message's parameters).
using CardDriverNotifyFn = void (*)(WORD, WORD, WORD, WORD, WORD, WORD, WORD, WORD);
struct CardDriverNotice {
    DWORD reserved1;
    CardDriverNotifyFn proc;
    DWORD reserved2;
    DWORD window; // low word
};
// The procedure CDRV_QUERYSELECT carries; the driver calls it with the selection.
using CardDriverReplyFn = void (*)(DWORD selection);
