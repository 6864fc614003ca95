#pragma once
// CROONA's binding of the mixer interface: from MMSYSTEM when it has the mixer functions, else from
// an already loaded MSMIXMGR, found once; forwarders answer 1 for what is missing.

#include "platform/Mixer.h"

namespace croona {

// The number of mixer devices, or 0 when no mixer interface was found.
UINT BindMixerApi();
UINT CallMixerGetNumDevs();
MMRESULT CallMixerGetDevCaps(UINT device, LPMIXERCAPS caps, UINT size);
MMRESULT CallMixerOpen(LPHMIXER handle, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT CallMixerClose(HMIXER handle);
DWORD CallMixerMessage(HMIXER handle, UINT message, DWORD_PTR param1, DWORD_PTR param2);
// Opens mixer device 0 into the program's handle: 0, or nonzero after telling the user why not.
int OpenMixer();
// Forgets the binding (tests run the program more than once in one process).
void ResetMixerApi();

} // namespace croona
