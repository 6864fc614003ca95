#pragma once
// The inside of the vendor mixer libraries the card's software ships: each stand-in module under
// platform/standins/ exports these under the names its vendor gave them.

#include "platform/VendorMixers.h"

namespace platform::card {

// Whether the card's software put the library in the system folder and it loads.
[[nodiscard]] bool LibraryMayLoad(LPCSTR fileName);
// Whether the library on disk offers the export (a damaged or older copy may lack some).
[[nodiscard]] bool LibraryExports(LPCSTR fileName, LPCSTR exportName);
// MMSYSTEM offers the mixer functions only on a system that has the mixer interface.
[[nodiscard]] bool MmSystemExports(LPCSTR exportName);

namespace vendor {

WORD mixGetNumDevs();
WORD mixGetDevCaps(WORD device, LPVOID caps, WORD size);
WORD mixOpen(WORD* handle, WORD reserved, DWORD flags);
WORD mixClose(WORD handle);
WORD mixGetErrorText(WORD error, LPSTR text, WORD size);
WORD mixGetControl(WORD handle, WORD target, DWORD type, LPDWORD value);
WORD mixSetControl(WORD handle, WORD target, DWORD type, DWORD value);
WORD mixGetConnections(WORD handle, WORD target, LPDWORD mask);
WORD mixSetConnections(WORD handle, WORD target, DWORD state);

BOOL MixerExist();
BOOL LoadMixer(HWND window, LPVOID record12);
BOOL UnloadMixer(HWND window, LPVOID record12);
LRESULT MixerControl(HWND window, UINT code, WPARAM wParam, LPARAM lParam);

DWORD AriaMsg(UINT request, UINT wParam, DWORD_PTR value);

WORD GetWodmDevice();
void SetWodmDevice(WORD device);
WORD GetWidmDevice();
void SetWidmDevice(WORD device);

void SfxSetVolume(WORD level);
WORD SfxGetVolume();
void SfxMixOn();
void SfxMixOff();
void SfxMicLevel();
void SfxLineLevel();
void SfxCdHigh();
void SfxCdLow();

} // namespace vendor

} // namespace platform::card
