// The waveIn calls of the programs' API.

#include "mm/ErrorTexts.h"
#include "mm/MmSystem.h"
#include "platform/Multimedia.h"

using platform::mm::ClientCallback;
using platform::mm::MmSystem;

namespace {

// Looked up on each call rather than kept, so a call reaches whatever devices MmSystem holds at
// that moment.
platform::mm::WaveInDevices& WaveIn()
{
    return MmSystem::Get().WaveIn();
}

} // namespace

UINT waveInGetNumDevs()
{
    return WaveIn().Count();
}

MMRESULT waveInGetDevCaps(UINT deviceId, LPWAVEINCAPS caps, UINT size)
{
    return WaveIn().Caps(deviceId, caps, size);
}

MMRESULT waveInOpen(
    LPHWAVEIN handle, UINT deviceId, const WAVEFORMAT* format, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    // The callback is checked against its flags first, so a bad pair returns its error before a
    // ClientCallback is built from it or a device is opened.
    if (MMRESULT error = ClientCallback::Check(flags, callback))
        return error;
    return WaveIn().Open(handle, deviceId, format, ClientCallback(flags, callback, instance), flags);
}

MMRESULT waveInClose(HWAVEIN handle)
{
    return WaveIn().Close(handle);
}

MMRESULT waveInPrepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT size)
{
    // Preparing and unpreparing share one method, and the last argument picks the direction. The
    // handle and size checks are therefore the same for both.
    return WaveIn().Prepare(handle, header, size, true);
}

MMRESULT waveInUnprepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT size)
{
    return WaveIn().Prepare(handle, header, size, false);
}

MMRESULT waveInAddBuffer(HWAVEIN handle, LPWAVEHDR header, UINT size)
{
    return WaveIn().AddBuffer(handle, header, size);
}

MMRESULT waveInStart(HWAVEIN handle)
{
    return WaveIn().Start(handle);
}

MMRESULT waveInStop(HWAVEIN handle)
{
    return WaveIn().Stop(handle);
}

MMRESULT waveInReset(HWAVEIN handle)
{
    return WaveIn().Reset(handle);
}

MMRESULT waveInGetErrorText(MMRESULT error, LPSTR text, UINT size)
{
    // Needs no handle or installed device, so it works even when there are none.
    return platform::mm::CopyErrorText(error, text, size);
}
