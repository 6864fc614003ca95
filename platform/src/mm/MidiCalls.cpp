// The midiOut and midiIn calls of the programs' API.

#include "mm/ErrorTexts.h"
#include "mm/MmSystem.h"
#include "platform/Multimedia.h"

using platform::mm::ClientCallback;
using platform::mm::MmSystem;

namespace {

// Looked up afresh for each call instead of being kept. Apart from the error text calls, the
// functions below reach the devices through this.
platform::mm::MidiDevices& Midi()
{
    return MmSystem::Get().Midi();
}

} // namespace

UINT midiOutGetNumDevs()
{
    return Midi().OutCount();
}

MMRESULT midiOutGetDevCaps(UINT deviceId, LPMIDIOUTCAPS caps, UINT size)
{
    return Midi().OutCaps(deviceId, caps, size);
}

MMRESULT midiOutOpen(LPHMIDIOUT handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    // Checked before the device layer is reached, so a bad callback is reported ahead of any fault
    // in the device id, and the caller's handle is left as it was.
    if (MMRESULT error = ClientCallback::Check(flags, callback))
        return error;
    // The callback travels by value with its flags, target and instance, so nothing here has to
    // outlive the call.
    return Midi().OutOpen(handle, deviceId, ClientCallback(flags, callback, instance));
}

MMRESULT midiOutClose(HMIDIOUT handle)
{
    return Midi().OutClose(handle);
}

MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message)
{
    return Midi().OutShort(handle, message);
}

MMRESULT midiOutPrepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT size)
{
    // Preparing and unpreparing share OutPrepare; the last argument tells them apart, true to
    // prepare and false to unprepare.
    return Midi().OutPrepare(handle, header, size, true);
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT size)
{
    return Midi().OutPrepare(handle, header, size, false);
}

MMRESULT midiOutLongMsg(HMIDIOUT handle, LPMIDIHDR header, UINT size)
{
    return Midi().OutLong(handle, header, size);
}

MMRESULT midiOutReset(HMIDIOUT handle)
{
    return Midi().OutReset(handle);
}

MMRESULT midiOutGetVolume(UINT deviceId, LPDWORD volume)
{
    return Midi().OutGetVolume(deviceId, volume);
}

MMRESULT midiOutSetVolume(UINT deviceId, DWORD volume)
{
    return Midi().OutSetVolume(deviceId, volume);
}

MMRESULT midiOutGetErrorText(MMRESULT error, LPSTR text, UINT size)
{
    // Needs no device or handle, as the texts belong to the process and not to a port. This also
    // lets a program ask about the error of an open that failed.
    return platform::mm::CopyErrorText(error, text, size);
}

UINT midiInGetNumDevs()
{
    return Midi().InCount();
}

MMRESULT midiInGetDevCaps(UINT deviceId, LPMIDIINCAPS caps, UINT size)
{
    return Midi().InCaps(deviceId, caps, size);
}

MMRESULT midiInOpen(LPHMIDIIN handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    // The same test as for outputs: CALLBACK_FUNCTION with a null target returns
    // MMSYSERR_INVALPARAM, and an unknown kind MMSYSERR_INVALFLAG, both before InOpen runs.
    if (MMRESULT error = ClientCallback::Check(flags, callback))
        return error;
    return Midi().InOpen(handle, deviceId, ClientCallback(flags, callback, instance));
}

MMRESULT midiInClose(HMIDIIN handle)
{
    return Midi().InClose(handle);
}

MMRESULT midiInStart(HMIDIIN handle)
{
    return Midi().InStart(handle);
}

MMRESULT midiInStop(HMIDIIN handle)
{
    return Midi().InStop(handle);
}

// No input buffers are ever queued here, so a reset is a stop.
MMRESULT midiInReset(HMIDIIN handle)
{
    return Midi().InStop(handle);
}

MMRESULT midiInGetErrorText(MMRESULT error, LPSTR text, UINT size)
{
    // Shares its table with midiOutGetErrorText, so a code gives the same text through either
    // call, including one a driver has set.
    return platform::mm::CopyErrorText(error, text, size);
}
