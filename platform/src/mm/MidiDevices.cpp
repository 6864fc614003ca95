/*
 * Programs' MIDI calls arrive here as device ids or handles and leave as calls on the port behind
 * them. Opening records the device, the callback and the calling task under a new handle in
 * m_openOuts or m_openIns; later calls look the handle up there and answer MMSYSERR_INVALHANDLE
 * when it is gone. Input runs the other way: Deliver finds the started handle of a device and
 * notifies its callback. Open records point into or index the device lists, so handles must be
 * dropped before the devices are. An output device can have several handles at once, an input
 * device one.
 */
#include "mm/MidiDevices.h"

#include "kernel/Desktop.h"
#include "platform/Tasks.h"
#include "kernel/HandleValues.h"
#include "mm/BufferHeaders.h"
#include "mm/CardGain.h"
#include "mm/DeviceCaps.h"

namespace platform::mm {

uint64_t StampNowMs()
{
    // Inside an interrupt the due time counts, not the moment the code happens to run, so stamps
    // keep the spacing the interrupts were scheduled with.
    if (InInterrupt())
        return InterruptDueMs();
    return Desktop::Current()->Clock().NowMs();
}

// The capabilities are read through port, not p, which is empty after the move. This relies on
// port being declared before volume in the struct, since members are initialised in that order.
MidiDevices::OutDevice::OutDevice(std::unique_ptr<MidiOutPort> p, std::string volumePath)
    : port(std::move(p))
    , volume(std::move(volumePath), (port->Caps().dwSupport & MIDICAPS_VOLUME) != 0,
          (port->Caps().dwSupport & MIDICAPS_LRVOLUME) != 0)
{
}

MidiDevices::~MidiDevices()
{
    Clear();
}

void MidiDevices::Install(std::vector<std::unique_ptr<MidiOutPort>> outs, std::unique_ptr<MidiOutPort> mapper,
    std::vector<std::unique_ptr<MidiInPort>> ins)
{
    // Existing handles refer to the old devices, so they are closed before the lists change.
    Clear();
    // The name is built before the push, so the size is the new device's own id: the first gets
    // "midiout0.volume", the second "midiout1.volume".
    for (auto& port : outs)
        m_outs.push_back(
            std::make_unique<OutDevice>(std::move(port), "midiout" + std::to_string(m_outs.size()) + ".volume"));
    if (mapper)
        m_mapper = std::make_unique<OutDevice>(std::move(mapper), "midimapper.volume");
    // A device plays at the level it was last given, in this run or an earlier one.
    for (auto& device : m_outs)
        if (DWORD volume = 0; device->volume.Get(&volume) == MMSYSERR_NOERROR)
            device->port->SetVolume(volume);
    m_ins = std::move(ins);
    m_installed = true;
}

// Handles go first: an OpenOut holds a raw pointer to its OutDevice and an OpenIn an index into
// m_ins, and Drop uses both to close the port. Drop leaves the map entry in place, so the loops
// stay valid and the maps are emptied afterwards.
void MidiDevices::Clear()
{
    // Nobody is told: the programs that opened these are gone with their desktop.
    for (auto& [handle, open] : m_openIns)
        Drop(handle, open);
    m_openIns.clear();
    for (auto& [handle, open] : m_openOuts)
        Drop(handle, open);
    m_openOuts.clear();
    m_outs.clear();
    m_mapper.reset();
    m_ins.clear();
    m_installed = false;
}

// Erasing invalidates the iterator, so each loop continues from the one erase returns and steps
// forward itself only past handles of other tasks.
void MidiDevices::ReleaseTask(HTASK task)
{
    for (auto it = m_openIns.begin(); it != m_openIns.end();) {
        if (it->second.owner != task) {
            ++it;
            continue;
        }
        Drop(it->first, it->second);
        it = m_openIns.erase(it);
    }
    for (auto it = m_openOuts.begin(); it != m_openOuts.end();) {
        if (it->second.owner != task) {
            ++it;
            continue;
        }
        // Reset takes the handle, so it has to come before Drop closes it on the port.
        it->second.device->port->Reset(it->first);
        Drop(it->first, it->second);
        it = m_openOuts.erase(it);
    }
}

void MidiDevices::Drop(HMIDIIN handle, OpenIn& open)
{
    StopInput(open);
    // The index needs no check: InOpen verified it, and m_ins is replaced only after the open
    // handles are dropped.
    m_ins[open.deviceId]->Close();
    ReleaseHandleValue(handle.value);
}

void MidiDevices::Drop(HMIDIOUT handle, const OpenOut& open)
{
    open.device->port->Close(handle);
    ReleaseHandleValue(handle.value);
}

// Gives null both for an id past the end and for MIDI_MAPPER when no mapper is installed; callers
// that must tell these apart test the id again.
MidiDevices::OutDevice* MidiDevices::FindOut(UINT deviceId) const
{
    if (deviceId == MIDI_MAPPER)
        return m_mapper.get();
    return deviceId < m_outs.size() ? m_outs[deviceId].get() : nullptr;
}

// The pointer is into the map: it survives other opens and closes but dies when this handle is
// erased.
MidiDevices::OpenOut* MidiDevices::FindOpen(HMIDIOUT handle)
{
    auto it = m_openOuts.find(handle);
    return it == m_openOuts.end() ? nullptr : &it->second;
}

MidiDevices::OpenIn* MidiDevices::FindOpen(HMIDIIN handle)
{
    auto it = m_openIns.find(handle);
    return it == m_openIns.end() ? nullptr : &it->second;
}

MMRESULT MidiDevices::OutCaps(UINT deviceId, LPMIDIOUTCAPS caps, UINT size) const
{
    const OutDevice* device = FindOut(deviceId);
    if (!device)
        return deviceId == MIDI_MAPPER ? MMSYSERR_NODRIVER : MMSYSERR_BADDEVICEID;
    // A copy, because the port lends its own record as const and the name may be replaced below.
    // Only device 0 takes the card synthesizer's name, and only when there is one.
    MIDIOUTCAPS record = device->port->Caps();
    if (deviceId == 0 && !CardSynthName().empty())
        SetDeviceName(record.szPname, CardSynthName(), kPaddedNameLength);
    return CopyCaps(RecordBytes(record), caps, size);
}

// The caller's handle is cleared before the device is looked up, so a failed open leaves an empty
// handle rather than an old one.
MMRESULT MidiDevices::OutOpen(LPHMIDIOUT handle, UINT deviceId, const ClientCallback& callback)
{
    if (!handle)
        return MMSYSERR_INVALPARAM;
    *handle = HMIDIOUT();
    OutDevice* device = FindOut(deviceId);
    if (!device)
        return deviceId == MIDI_MAPPER ? MMSYSERR_NODRIVER : MMSYSERR_BADDEVICEID;
    HMIDIOUT opened;
    if (MMRESULT error = OpenWithNewHandle(opened, [&](HMIDIOUT h) { return device->port->Open(h); }))
        return error;
    // The handle is recorded and stored for the caller before MOM_OPEN goes out, so a callback can
    // already use it.
    m_openOuts.emplace(opened, OpenOut { device, callback, GetCurrentTask() });
    *handle = opened;
    callback.Notify(opened.value, MOM_OPEN, 0, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT MidiDevices::OutClose(HMIDIOUT handle)
{
    OpenOut* open = FindOpen(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    // Copied because erasing the entry destroys the original. MOM_CLOSE is sent last, when the
    // handle no longer resolves.
    ClientCallback callback = open->callback;
    open->device->port->Close(handle);
    m_openOuts.erase(handle);
    ReleaseHandleValue(handle.value);
    callback.Notify(handle.value, MOM_CLOSE, 0, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT MidiDevices::OutShort(HMIDIOUT handle, DWORD message)
{
    OpenOut* open = FindOpen(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    // Left empty for a message from task code. One sent in an interrupt carries the due time,
    // which lets the port place it on the clock.
    std::optional<uint64_t> stamp;
    if (InInterrupt())
        stamp = InterruptDueMs();
    open->device->port->ShortMsg(handle, message, stamp);
    return MMSYSERR_NOERROR;
}

MMRESULT MidiDevices::CheckHeader(HMIDIOUT handle, LPMIDIHDR header, UINT size, OpenOut*& open)
{
    open = FindOpen(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    // A null data pointer is accepted only with a length of zero. The size is the caller's idea of
    // the header; a larger one passes.
    if (!header || size < sizeof(MIDIHDR) || (!header->lpData && header->dwBufferLength))
        return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

// The header is checked the same way for preparing and unpreparing; one marked MHDR_INQUEUE is the
// case MIDIERR_STILLPLAYING is passed for.
MMRESULT MidiDevices::OutPrepare(HMIDIOUT handle, LPMIDIHDR header, UINT size, bool prepare)
{
    OpenOut* open = nullptr;
    if (MMRESULT error = CheckHeader(handle, header, size, open))
        return error;
    return MarkPrepared(*header, prepare, MHDR_PREPARED, MHDR_INQUEUE, MIDIERR_STILLPLAYING);
}

MMRESULT MidiDevices::OutLong(HMIDIOUT handle, LPMIDIHDR header, UINT size)
{
    OpenOut* open = nullptr;
    if (MMRESULT error = CheckHeader(handle, header, size, open))
        return error;
    if (!(header->dwFlags & MHDR_PREPARED))
        return MIDIERR_UNPREPARED;
    std::optional<uint64_t> stamp;
    if (InInterrupt())
        stamp = InterruptDueMs();
    auto* bytes = reinterpret_cast<const uint8_t*>(header->lpData);
    open->device->port->LongMsg(handle, { bytes, header->dwBufferLength }, stamp);
    // The bytes are taken at once, so the buffer is done when the call returns.
    header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    // Sent after the flags are set, so the callback finds the header marked done and may use it
    // again.
    open->callback.Notify(handle.value, MOM_DONE, reinterpret_cast<DWORD_PTR>(header), 0);
    return MMSYSERR_NOERROR;
}

MMRESULT MidiDevices::OutReset(HMIDIOUT handle)
{
    OpenOut* open = FindOpen(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    open->device->port->Reset(handle);
    return MMSYSERR_NOERROR;
}

MMRESULT MidiDevices::OutGetVolume(UINT deviceId, LPDWORD volume) const
{
    const OutDevice* device = FindOut(deviceId);
    if (!device)
        return MMSYSERR_BADDEVICEID;
    return device->volume.Get(volume);
}

MMRESULT MidiDevices::OutSetVolume(UINT deviceId, DWORD volume)
{
    OutDevice* device = FindOut(deviceId);
    if (!device)
        return MMSYSERR_BADDEVICEID;
    // The port gets the level Set hands back in applied, not the caller's value. When Set fails,
    // the port keeps its present level.
    DWORD applied = 0;
    if (MMRESULT error = device->volume.Set(volume, applied))
        return error;
    device->port->SetVolume(applied);
    return MMSYSERR_NOERROR;
}

MMRESULT MidiDevices::InCaps(UINT deviceId, LPMIDIINCAPS caps, UINT size) const
{
    if (deviceId >= m_ins.size())
        return MMSYSERR_BADDEVICEID;
    return CopyCaps(m_ins[deviceId]->Caps(), caps, size);
}

MMRESULT MidiDevices::InOpen(LPHMIDIIN handle, UINT deviceId, const ClientCallback& callback)
{
    if (!handle)
        return MMSYSERR_INVALPARAM;
    *handle = HMIDIIN();
    if (deviceId >= m_ins.size())
        return MMSYSERR_BADDEVICEID;
    // Input is exclusive: a second open of the same device fails whichever task asks. Deliver
    // relies on this when it stops at the first match.
    for (const auto& [held, open] : m_openIns)
        if (open.deviceId == deviceId)
            return MMSYSERR_ALLOCATED;
    HMIDIIN opened;
    if (MMRESULT error = OpenWithNewHandle(opened, [&](HMIDIIN) { return m_ins[deviceId]->Open(); }))
        return error;
    m_openIns.emplace(opened, OpenIn { deviceId, callback, GetCurrentTask(), false, 0 });
    *handle = opened;
    callback.Notify(opened.value, MIM_OPEN, 0, 0);
    return MMSYSERR_NOERROR;
}

// Clearing the flag makes a repeated stop harmless: the port's Stop is called once for each
// successful start.
void MidiDevices::StopInput(OpenIn& open)
{
    if (!open.started)
        return;
    open.started = false;
    m_ins[open.deviceId]->Stop();
}

MMRESULT MidiDevices::InClose(HMIDIIN handle)
{
    OpenIn* open = FindOpen(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    // The port is stopped before it is closed, and both need the entry, so the erase comes after
    // them.
    StopInput(*open);
    m_ins[open->deviceId]->Close();
    ClientCallback callback = open->callback;
    m_openIns.erase(handle);
    ReleaseHandleValue(handle.value);
    callback.Notify(handle.value, MIM_CLOSE, 0, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT MidiDevices::InStart(HMIDIIN handle)
{
    OpenIn* open = FindOpen(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    // Starting twice succeeds but keeps the first start time, so the times of later messages do
    // not jump back to zero.
    if (open->started)
        return MMSYSERR_NOERROR;
    if (MMRESULT error = m_ins[open->deviceId]->Start())
        return error;
    // Set only once the port has started; after a failure the handle stays stopped and Deliver
    // passes it over.
    open->started = true;
    open->startMs = StampNowMs();
    return MMSYSERR_NOERROR;
}

MMRESULT MidiDevices::InStop(HMIDIIN handle)
{
    OpenIn* open = FindOpen(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    StopInput(*open);
    return MMSYSERR_NOERROR;
}

void MidiDevices::Deliver(UINT deviceId, UINT message, DWORD data)
{
    for (auto& [handle, open] : m_openIns) {
        if (open.deviceId != deviceId || !open.started)
            continue;
        // A copy: the callback may close its own handle.
        ClientCallback callback = open.callback;
        // Input times count from the start of the handle: started at 1000 ms, a message due at
        // 1250 ms is reported with 250. The cast to 32 bits wraps after about 49.7 days.
        uint64_t sinceStart = StampNowMs() - open.startMs;
        callback.Notify(handle.value, message, data, static_cast<DWORD>(sinceStart));
        // Leaving at once matters: the callback may have erased the entry the loop stands on.
        return;
    }
}

} // namespace platform::mm
