// The waveOut calls of the programs' API.

#include "mm/ErrorTexts.h"
#include "mm/MmSystem.h"
#include "platform/Multimedia.h"

using platform::mm::ClientCallback;
using platform::mm::MmSystem;

namespace {

// Looked up on each call, so no reference is held here between calls.
platform::mm::WaveDevices& Wave()
{
    return MmSystem::Get().Wave();
}

} // namespace

UINT waveOutGetNumDevs()
{
    return Wave().Count();
}

MMRESULT waveOutGetDevCaps(UINT deviceId, LPWAVEOUTCAPS caps, UINT size)
{
    return Wave().Caps(deviceId, caps, size);
}

MMRESULT waveOutOpen(
    LPHWAVEOUT handle, UINT deviceId, const WAVEFORMAT* format, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    // Checked before the device and the format, so a bad callback is the error reported even when
    // those are wrong too, and also for a mere format query.
    if (MMRESULT error = ClientCallback::Check(flags, callback))
        return error;
    return Wave().Open(handle, deviceId, format, ClientCallback(flags, callback, instance), flags);
}

// Refused with WAVERR_STILLPLAYING while buffers are queued; waveOutReset empties the queue first.
MMRESULT waveOutClose(HWAVEOUT handle)
{
    return Wave().Close(handle);
}

MMRESULT waveOutPrepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT size)
{
    // True prepares the header; waveOutUnprepareHeader takes the same path with false.
    return Wave().Prepare(handle, header, size, true);
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT size)
{
    return Wave().Prepare(handle, header, size, false);
}

MMRESULT waveOutWrite(HWAVEOUT handle, LPWAVEHDR header, UINT size)
{
    return Wave().Write(handle, header, size);
}

// Hands back the queued buffers, with a WOM_DONE for each, before it returns.
MMRESULT waveOutReset(HWAVEOUT handle)
{
    return Wave().Reset(handle);
}

MMRESULT waveOutGetVolume(UINT deviceId, LPDWORD volume)
{
    return Wave().GetVolume(deviceId, volume);
}

// Also reaches wave handles already open on the device, because the level belongs to the device.
MMRESULT waveOutSetVolume(UINT deviceId, DWORD volume)
{
    return Wave().SetVolume(deviceId, volume);
}

MMRESULT waveOutGetErrorText(MMRESULT error, LPSTR text, UINT size)
{
    return platform::mm::CopyErrorText(error, text, size);
}
