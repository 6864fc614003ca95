// The mixer interface of the virtual card: devices, handles, control details and the change notice
// every set sends to each handle that has a window, the caller's own handle included.

#include "card/VirtualCard.h"
#include "mm/DeviceCaps.h"

#include <algorithm>

using platform::card::VirtualCard;
using platform::card::MixerValuePath;
using platform::testing::kPointerArg;

namespace {

constexpr UINT kKaraokeOn = 0x400A;
constexpr UINT kKaraokeOff = 0x400B;

// The control a details record names and how many values it carries, or an error. A set may carry
// two sides for a one-channel control, as a stereo level's thumbs would.
MMRESULT CheckDetails(HMIXER handle, LPMIXERCONTROLDETAILS details, bool write,
    const platform::card::MixerControlSpec*& control, size_t& count)
{
    // Shared by the get and the set, so both refuse the same things in the same order, the handle
    // first. The count is filled in only on success.
    VirtualCard& card = VirtualCard::Get();
    if (!card.FindMixer(handle))
        return MMSYSERR_INVALHANDLE;
    // The detail size must be 4 because both callers go on to treat the array as DWORDs.
    if (!details || details->cbStruct != kMixerControlDetailsSize || details->cbDetails != 4 || !details->paDetails)
        return MMSYSERR_INVALPARAM;
    control = card.MixerControl(details->dwControlID);
    if (!control)
        return MMSYSERR_INVALPARAM;
    // The second side is allowed only for a set on a control without items; a get on a one-channel
    // control with two channels is refused.
    const DWORD channels = write && control->items == 0 ? std::max<DWORD>(control->channels, 2) : control->channels;
    // The item count must match exactly: a program cannot ask for one item of a four-item
    // multiplexer.
    if (details->cChannels < 1 || details->cChannels > channels || details->cMultipleItems != control->items)
        return MMSYSERR_INVALPARAM;
    // A plain control has 0 items, which counts as one value per channel: two channels give 2
    // values, and one channel with four items gives 4.
    count = details->cChannels * std::max<DWORD>(1, details->cMultipleItems);
    return MMSYSERR_NOERROR;
}

// A multiplexer nobody has set yet selects its first item, the source the card records from as it comes.
bool FreshSelection(const VirtualCard& card, const platform::card::MixerControlSpec& control)
{
    // Passed as the value to give for a register that was never written, which tells an item set
    // to 0 from one not yet set. A single item that was set ends the search.
    constexpr DWORD kUnset = ~DWORD(0);
    for (WORD item = 0; item < control.items; ++item)
        if (card.Read(MixerValuePath(control.id, item), kUnset) != kUnset)
            return false;
    // A plain control skips the loop and has to give false here, or its level would be replaced by
    // 1.
    return control.items > 0;
}

} // namespace

UINT mixerGetNumDevs()
{
    VirtualCard& card = VirtualCard::Get();
    card.Log("mixerGetNumDevs", 0, 0, 0, 0);
    return static_cast<UINT>(card.Profile().mixers.size());
}

MMRESULT mixerGetDevCaps(UINT deviceId, LPMIXERCAPS caps, UINT size)
{
    VirtualCard& card = VirtualCard::Get();
    card.Log("mixerGetDevCaps", deviceId, 0, kPointerArg, size);
    const platform::card::MixerDeviceSpec* device = card.MixerDevice(deviceId);
    if (!device)
        return MMSYSERR_BADDEVICEID;
    MIXERCAPS record {};
    // Every mixer reports the same ids and version; only the name and the number of destinations
    // come from the profile.
    record.wMid = 1;
    record.wPid = 1;
    record.vDriverVersion = 0x0100;
    platform::mm::SetDeviceName(record.szPname, device->name);
    record.cDestinations = device->destinations;
    return platform::mm::CopyCaps(platform::mm::RecordBytes(record), caps, size);
}

// Leaves no entry in the call log, and a null deviceId is accepted as a plain check of the handle.
MMRESULT mixerGetID(HMIXER handle, UINT* deviceId, DWORD)
{
    auto* mixer = VirtualCard::Get().FindMixer(handle);
    if (!mixer)
        return MMSYSERR_INVALHANDLE;
    if (deviceId)
        *deviceId = mixer->device;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerOpen(LPHMIXER handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR, DWORD flags)
{
    VirtualCard& card = VirtualCard::Get();
    // Only a window callback is kept. With any other kind the mixer opens with a null window and
    // gets no change notices.
    bool toWindow = (flags & CALLBACK_TYPEMASK) == CALLBACK_WINDOW;
    card.Log("mixerOpen", deviceId, 0, toWindow ? static_cast<int64_t>(callback) : 0, flags);
    const platform::card::MixerDeviceSpec* device = card.MixerDevice(deviceId);
    // A null handle pointer is reported before a bad device, and the program's handle is written
    // only when the open succeeds.
    if (!handle)
        return MMSYSERR_INVALPARAM;
    if (!device)
        return MMSYSERR_BADDEVICEID;
    if (device->openFails)
        return MMSYSERR_ALLOCATED;
    const HMIXER opened = card.OpenMixer(deviceId, toWindow ? HWND(static_cast<WORD>(callback)) : HWND());
    if (!opened)
        return MMSYSERR_NOMEM;
    *handle = opened;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerClose(HMIXER handle)
{
    VirtualCard& card = VirtualCard::Get();
    card.Log("mixerClose", handle.value, 0, 0, 0);
    return card.CloseMixer(handle) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

DWORD mixerMessage(HMIXER handle, UINT message, DWORD_PTR param1, DWORD_PTR param2)
{
    VirtualCard& card = VirtualCard::Get();
    card.Log("mixerMessage", handle.value, message, static_cast<int64_t>(param1), static_cast<int64_t>(param2));
    auto* mixer = card.FindMixer(handle);
    if (!mixer)
        return MMSYSERR_INVALHANDLE;
    const platform::card::MixerDeviceSpec* device = card.MixerDevice(mixer->device);
    if (message != kKaraokeOn && message != kKaraokeOff)
        return MMSYSERR_NOTSUPPORTED;
    // Both karaoke messages give the same error as an unknown one on a mixer without the feature,
    // so a program can probe for it. The state is one register for the card, not one per mixer.
    if (!device || !device->karaoke)
        return MMSYSERR_NOTSUPPORTED;
    card.Write("mixer.karaoke", message == kKaraokeOn ? 1 : 0);
    return MMSYSERR_NOERROR;
}

// Line queries fail for any handle and are not logged.
MMRESULT mixerGetLineInfo(HMIXER, LPVOID, DWORD) { return MMSYSERR_NOTSUPPORTED; }
MMRESULT mixerGetLineControls(HMIXER, LPVOID, DWORD) { return MMSYSERR_NOTSUPPORTED; }

MMRESULT mixerGetControlDetails(HMIXER handle, LPMIXERCONTROLDETAILS details, DWORD flags)
{
    VirtualCard& card = VirtualCard::Get();
    card.Log("mixerGetControlDetails", handle.value, details ? details->dwControlID : 0, kPointerArg, flags);
    const platform::card::MixerControlSpec* control = nullptr;
    size_t count = 0;
    if (MMRESULT error = CheckDetails(handle, details, false, control, count))
        return error;
    // The program's array must have room for as many DWORDs as the channels and items it named; on
    // an error it is left untouched.
    auto* values = static_cast<DWORD*>(details->paDetails);
    for (size_t i = 0; i < count; ++i)
        values[i] = card.ReadLevel(MixerValuePath(control->id, i));
    // Has to follow the loop, which would otherwise overwrite the 1 with the stored value. Nothing
    // is written to the card, so the selection stays fresh until a program sets it.
    if (FreshSelection(card, *control))
        values[0] = 1;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerSetControlDetails(HMIXER handle, LPMIXERCONTROLDETAILS details, DWORD flags)
{
    VirtualCard& card = VirtualCard::Get();
    const DWORD* values = details && details->paDetails ? static_cast<const DWORD*>(details->paDetails) : nullptr;
    // Worked out before the details are checked, since refused calls are logged as well. The log
    // holds at most the first two values, and the second only when the record claims more than
    // one.
    bool two = values && details->cChannels * std::max<DWORD>(1, details->cMultipleItems) > 1;
    card.Log("mixerSetControlDetails", handle.value, details ? details->dwControlID : 0, values ? values[0] : 0,
        two ? values[1] : 0);
    (void)flags;
    const platform::card::MixerControlSpec* control = nullptr;
    size_t count = 0;
    if (MMRESULT error = CheckDetails(handle, details, true, control, count))
        return error;
    // Comes before any write, so a set that fails changes no register and sends no notice.
    if (control->setFails)
        return MMSYSERR_ERROR;
    // Reached only by a one-channel control given two sides: 0x4000 and 0xC000 store 0xC000 as its
    // single value.
    if (details->cChannels > control->channels) {
        // The one channel plays the louder side: raising either thumb is heard.
        card.Write(MixerValuePath(control->id, 0), std::max(values[0], values[1]));
    } else {
        for (size_t i = 0; i < count; ++i)
            card.Write(MixerValuePath(control->id, i), values[i]);
    }
    // One value for a two-channel control sets both sides.
    if (details->cChannels == 1 && control->channels == 2 && control->items == 0)
        card.Write(MixerValuePath(control->id, 1), values[0]);
    // Sent once per call and after the last write, so a window that reads the control back sees
    // both sides already changed.
    card.PostMixerChange(control->id);
    return MMSYSERR_NOERROR;
}
