/*
 * Plays programs' wave buffers through ports while keeping its own account of time. Write works
 * out when a buffer ends, schedules an interrupt for that moment and passes the bytes to the port;
 * Done then retires the oldest buffer and notifies the program. Completion thus comes from the
 * desktop's clock, not from the port. Each open handle has an entry in m_open with its queued
 * buffers in write order, and a pending event must be cancelled when its buffer leaves the queue
 * early.
 */
#include "mm/WaveDevices.h"

#include "kernel/Desktop.h"
#include "platform/Tasks.h"
#include "kernel/HandleValues.h"
#include "mm/BufferHeaders.h"
#include "mm/CardGain.h"
#include "mm/DeviceCaps.h"
#include "mm/MidiDevices.h"

namespace platform::mm {

namespace {

    constexpr DWORD kMinRate = 4000;
    constexpr DWORD kMaxRate = 96000;

} // namespace

// The volume reads the capabilities through `port`, since `p` is already moved from; `port` must
// therefore be initialized first.
WaveDevices::Device::Device(std::unique_ptr<WaveOutPort> p, UINT number)
    : port(std::move(p))
    , volume("waveout" + std::to_string(number) + ".volume", (port->Caps().dwSupport & WAVECAPS_VOLUME) != 0,
          (port->Caps().dwSupport & WAVECAPS_LRVOLUME) != 0)
{
}

WaveDevices::~WaveDevices()
{
    Clear();
}

void WaveDevices::Install(std::vector<std::unique_ptr<WaveOutPort>> ports)
{
    // Open entries name their device by index, so they must go before the list changes.
    Clear();
    for (auto& port : ports)
        m_devices.push_back(std::make_unique<Device>(std::move(port), static_cast<UINT>(m_devices.size())));
    m_installed = true;
}

void WaveDevices::Clear()
{
    // Nobody is told: the programs that opened these are gone with their desktop.
    for (auto& [handle, open] : m_open)
        Drop(handle, open);
    // The devices outlive the loop above because Drop closes each handle through its port.
    m_open.clear();
    m_devices.clear();
    m_installed = false;
}

std::optional<PcmFormat> WaveDevices::ReadFormat(const WAVEFORMAT* format)
{
    if (!format || format->wFormatTag != WAVE_FORMAT_PCM)
        return std::nullopt;
    PcmFormat pcm;
    pcm.samplesPerSec = format->nSamplesPerSec;
    pcm.channels = format->nChannels;
    // This field lies beyond WAVEFORMAT, in the PCM structure, so it is read only after the tag
    // check.
    pcm.bitsPerSample = reinterpret_cast<const PCMWAVEFORMAT*>(format)->wBitsPerSample;
    pcm.avgBytesPerSec = format->nAvgBytesPerSec;
    // 16-bit stereo gives 2 * 16 / 8 = 4, and at 22050 Hz the byte rate must then be 88200. A
    // format that passes has a byte rate above zero, which Write divides by.
    DWORD blockAlign = static_cast<DWORD>(pcm.channels) * pcm.bitsPerSample / 8;
    bool valid = (pcm.channels == 1 || pcm.channels == 2) && (pcm.bitsPerSample == 8 || pcm.bitsPerSample == 16)
        && pcm.samplesPerSec >= kMinRate && pcm.samplesPerSec <= kMaxRate && format->nBlockAlign == blockAlign
        && pcm.avgBytesPerSec == pcm.samplesPerSec * blockAlign;
    if (!valid)
        return std::nullopt;
    return pcm;
}

// Rewrites WAVE_MAPPER to device 0 in the caller's variable. With no devices it stays as it is and
// fails the range check. `pcm` is set only on success.
MMRESULT WaveDevices::CheckOpen(UINT& deviceId, size_t count, const WAVEFORMAT* format, PcmFormat& pcm)
{
    if (deviceId == WAVE_MAPPER && count)
        deviceId = 0;
    if (deviceId >= count)
        return MMSYSERR_BADDEVICEID;
    if (!format)
        return MMSYSERR_INVALPARAM;
    auto read = ReadFormat(format);
    if (!read)
        return WAVERR_BADFORMAT;
    pcm = *read;
    return MMSYSERR_NOERROR;
}

WaveDevices::OpenWave* WaveDevices::Find(HWAVEOUT handle)
{
    auto it = m_open.find(handle);
    return it == m_open.end() ? nullptr : &it->second;
}

MMRESULT WaveDevices::Caps(UINT deviceId, LPWAVEOUTCAPS caps, UINT size) const
{
    if (deviceId >= m_devices.size())
        return MMSYSERR_BADDEVICEID;
    // A copy, so the card's ids replace the port's in the answer only.
    WAVEOUTCAPS record = m_devices[deviceId]->port->Caps();
    if (auto ids = CardWaveIds()) {
        record.wMid = ids->first;
        record.wPid = ids->second;
    }
    return CopyCaps(RecordBytes(record), caps, size);
}

MMRESULT WaveDevices::Open(LPHWAVEOUT handle, UINT deviceId, const WAVEFORMAT* format, const ClientCallback& callback,
    DWORD flags, CardLine line)
{
    PcmFormat pcm;
    if (MMRESULT error = CheckOpen(deviceId, m_devices.size(), format, pcm))
        return error;
    // A query ends after the format check: it opens nothing and may come with a null `handle`.
    if (flags & WAVE_FORMAT_QUERY)
        return MMSYSERR_NOERROR;
    if (!handle)
        return MMSYSERR_INVALPARAM;
    *handle = HWAVEOUT();
    HWAVEOUT opened;
    if (MMRESULT error
        = OpenWithNewHandle(opened, [&](HWAVEOUT h) { return m_devices[deviceId]->port->Open(h, pcm, line); }))
        return error;
    // The entry is in place before WOM_OPEN goes out, so the callback can already use the handle.
    m_open.emplace(opened, OpenWave { deviceId, line, callback, pcm, 0, {}, GetCurrentTask() });
    // A new wave handle starts at its device's current level. Other lines do not follow this
    // volume.
    if (DWORD volume = 0; line == CardLine::Wave && m_devices[deviceId]->volume.Get(&volume) == MMSYSERR_NOERROR)
        m_devices[deviceId]->port->SetVolume(opened, volume);
    *handle = opened;
    // Notifies through the parameter, not the stored copy, which a close from inside the callback
    // would destroy.
    callback.Notify(opened.value, WOM_OPEN, 0, 0);
    return MMSYSERR_NOERROR;
}

// Ends the task's outputs even with buffers queued. It sends neither WOM_DONE nor WOM_CLOSE and
// leaves the headers' flags alone.
void WaveDevices::ReleaseTask(HTASK task)
{
    std::erase_if(m_open, [&](auto& entry) {
        if (entry.second.owner != task)
            return false;
        Drop(entry.first, entry.second);
        return true;
    });
}

// Leaves the map entry to the callers, which are both walking m_open. The events are cancelled
// first, as one left behind would call Done for a released handle, whose value might by then
// belong to another output.
void WaveDevices::Drop(HWAVEOUT handle, const OpenWave& open)
{
    if (Desktop* desktop = Desktop::Current())
        for (const Queued& queued : open.queue)
            desktop->Clock().Cancel(queued.doneEvent);
    m_devices[open.deviceId]->port->Close(handle);
    ReleaseHandleValue(handle.value);
}

MMRESULT WaveDevices::Close(HWAVEOUT handle)
{
    OpenWave* open = Find(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    if (!open->queue.empty())
        return WAVERR_STILLPLAYING;
    // Copied because the erase destroys the entry. By the time WOM_CLOSE goes out the handle is no
    // longer valid.
    ClientCallback callback = open->callback;
    m_devices[open->deviceId]->port->Close(handle);
    m_open.erase(handle);
    ReleaseHandleValue(handle.value);
    callback.Notify(handle.value, WOM_CLOSE, 0, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveDevices::Prepare(HWAVEOUT handle, LPWAVEHDR header, UINT size, bool prepare)
{
    if (!Find(handle))
        return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR))
        return MMSYSERR_INVALPARAM;
    return MarkPrepared(*header, prepare, WHDR_PREPARED, WHDR_INQUEUE, WAVERR_STILLPLAYING);
}

MMRESULT WaveDevices::Write(HWAVEOUT handle, LPWAVEHDR header, UINT size)
{
    OpenWave* open = Find(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR) || (!header->lpData && header->dwBufferLength))
        return MMSYSERR_INVALPARAM;
    if (!(header->dwFlags & WHDR_PREPARED))
        return WAVERR_UNPREPARED;
    if (header->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    // Marked as queued before anything is scheduled, so a second write of the same header is
    // refused until it is done.
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    // A buffer starts when the one before it ends, or now if the output is idle. At 1000 ms with
    // 50 ms still to play, 4410 bytes at 88200 per second run from 1,050,000 to 1,100,000 us and
    // are done at 1100 ms. An end of 1,100,001 us rounds up to 1101, so a buffer is not reported
    // early. playEndUs stays in microseconds, so the rounding does not add up over many buffers.
    uint64_t nowUs = StampNowMs() * 1000;
    uint64_t startUs = std::max(nowUs, open->playEndUs);
    uint64_t lengthUs = uint64_t { header->dwBufferLength } * 1'000'000 / open->format.avgBytesPerSec;
    open->playEndUs = startUs + lengthUs;
    uint64_t doneMs = (open->playEndUs + 999) / 1000;
    Timeline::EventId event = Desktop::Current()->ScheduleInterrupt(doneMs, [this, handle] { Done(handle); });
    // The event carries the handle, not the header: end times never decrease in write order, so
    // the buffer due is the one at the front.
    open->queue.push_back(Queued { header, event });
    auto* bytes = reinterpret_cast<const uint8_t*>(header->lpData);
    m_devices[open->deviceId]->port->Play(handle, { bytes, header->dwBufferLength }, doneMs);
    return MMSYSERR_NOERROR;
}

void WaveDevices::MarkDone(LPWAVEHDR header)
{
    header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
}

void WaveDevices::Done(HWAVEOUT handle)
{
    OpenWave* open = Find(handle);
    if (!open || open->queue.empty())
        return;
    LPWAVEHDR header = open->queue.front().header;
    // Removed and marked before the notification, so the callback can write the same header again.
    open->queue.pop_front();
    MarkDone(header);
    open->callback.Notify(handle.value, WOM_DONE, reinterpret_cast<DWORD_PTR>(header), 0);
}

MMRESULT WaveDevices::Reset(HWAVEOUT handle)
{
    OpenWave* open = Find(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    m_devices[open->deviceId]->port->Reset(handle);
    std::deque<Queued> queue;
    // The queue is taken out first, so a buffer written by a callback joins a new queue and is not
    // cancelled by this loop. With playEndUs at zero such a buffer starts at once.
    queue.swap(open->queue);
    open->playEndUs = 0;
    // A callback may close the handle, now that its queue is empty, and the loop still needs the
    // callback for the remaining buffers.
    ClientCallback callback = open->callback;
    for (const Queued& queued : queue) {
        Desktop::Current()->Clock().Cancel(queued.doneEvent);
        MarkDone(queued.header);
        callback.Notify(handle.value, WOM_DONE, reinterpret_cast<DWORD_PTR>(queued.header), 0);
    }
    return MMSYSERR_NOERROR;
}

MMRESULT WaveDevices::GetVolume(UINT deviceId, LPDWORD volume) const
{
    if (deviceId >= m_devices.size())
        return MMSYSERR_BADDEVICEID;
    return m_devices[deviceId]->volume.Get(volume);
}

MMRESULT WaveDevices::SetVolume(UINT deviceId, DWORD volume)
{
    if (deviceId >= m_devices.size())
        return MMSYSERR_BADDEVICEID;
    // The ports receive the value Set hands back, not the one asked for. When Set fails, no open
    // handle changes.
    DWORD applied = 0;
    if (MMRESULT error = m_devices[deviceId]->volume.Set(volume, applied))
        return error;
    for (auto& [handle, open] : m_open)
        if (open.deviceId == deviceId && open.line == CardLine::Wave)
            m_devices[deviceId]->port->SetVolume(handle, applied);
    return MMSYSERR_NOERROR;
}

} // namespace platform::mm
