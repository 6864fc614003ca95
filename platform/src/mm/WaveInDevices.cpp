/*
 * Keeps the open recording handles with the buffers queued on each, and turns time passing on the
 * desktop clock into filled buffers. Open adds an entry to m_open, AddBuffer appends to its queue,
 * and Start sets the moment filling begins. Arm then schedules one interrupt for the end of the
 * front buffer; Full hands that buffer back through Return and arms the next. Stop and Reset
 * cancel the interrupt and hand back what was recorded so far. Program callbacks run inside these
 * steps, so Full and Reset look the handle up again before touching its entry.
 */
#include "mm/WaveInDevices.h"

#include "kernel/Desktop.h"
#include "kernel/HandleValues.h"
#include "mm/BufferHeaders.h"
#include "mm/CardGain.h"
#include "mm/DeviceCaps.h"
#include "mm/MidiDevices.h"
#include "mm/WaveDevices.h"
#include "platform/Tasks.h"

namespace platform::mm {

namespace {

    uint64_t NowUs()
    {
        // The clock counts whole milliseconds, so these values move in steps of 1000.
        return StampNowMs() * 1000;
    }

} // namespace

WaveInDevices::~WaveInDevices()
{
    Clear();
}

void WaveInDevices::Install(std::vector<std::unique_ptr<WaveInPort>> ports)
{
    // Open entries refer to their port by index, so they must be closed on the old ports before
    // the list is replaced.
    Clear();
    m_ports = std::move(ports);
    m_installed = true;
}

void WaveInDevices::Clear()
{
    // Nobody is told: the programs that opened these are gone with their desktop.
    for (auto& [handle, open] : m_open)
        Drop(handle, open);
    m_open.clear();
    // The ports go after the handles, because Drop closes each handle on its port.
    m_ports.clear();
    m_installed = false;
}

void WaveInDevices::ReleaseTask(HTASK task)
{
    for (auto it = m_open.begin(); it != m_open.end();) {
        if (it->second.owner != task) {
            ++it;
            continue;
        }
        Drop(it->first, it->second);
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        it = m_open.erase(it);
    }
}

// Leaves the entry in m_open; the caller erases it, which lets Clear and ReleaseTask call this
// while they iterate.
void WaveInDevices::Drop(HWAVEIN handle, OpenWave& open)
{
    // The interrupt must be cancelled first, or it would fire later for a handle value that has
    // already been given back.
    Disarm(open);
    m_ports[open.deviceId]->Close(handle);
    ReleaseHandleValue(handle.value);
}

WaveInDevices::OpenWave* WaveInDevices::Find(HWAVEIN handle)
{
    auto it = m_open.find(handle);
    return it == m_open.end() ? nullptr : &it->second;
}

MMRESULT WaveInDevices::Caps(UINT deviceId, LPWAVEINCAPS caps, UINT size) const
{
    if (deviceId >= m_ports.size())
        return MMSYSERR_BADDEVICEID;
    return CopyCaps(RecordBytes(m_ports[deviceId]->Caps()), caps, size);
}

MMRESULT WaveInDevices::Open(
    LPHWAVEIN handle, UINT deviceId, const WAVEFORMAT* format, const ClientCallback& callback, DWORD flags)
{
    PcmFormat pcm;
    if (MMRESULT error = WaveDevices::CheckOpen(deviceId, m_ports.size(), format, pcm))
        return error;
    // A query ends here, before the handle pointer is looked at, so it may pass a null one.
    if (flags & WAVE_FORMAT_QUERY)
        return MMSYSERR_NOERROR;
    if (!handle)
        return MMSYSERR_INVALPARAM;
    *handle = HWAVEIN();
    HWAVEIN opened;
    // If the port refuses, the error is returned while the caller's handle stays zero from the
    // line above and m_open has no entry.
    if (MMRESULT error = OpenWithNewHandle(opened, [&](HWAVEIN h) { return m_ports[deviceId]->Open(h, pcm); }))
        return error;
    // The entry is stored before WIM_OPEN is sent, so a call made from the callback already finds
    // the handle.
    m_open.emplace(opened, OpenWave { deviceId, callback, pcm, {}, GetCurrentTask() });
    *handle = opened;
    callback.Notify(opened.value, WIM_OPEN, 0, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInDevices::Close(HWAVEIN handle)
{
    OpenWave* open = Find(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    // Buffers still queued block the close; a program gets them back with Reset first.
    if (!open->queue.empty())
        return WAVERR_STILLPLAYING;
    // Copied because erasing the entry destroys the original, and WIM_CLOSE is sent only after the
    // handle is gone.
    ClientCallback callback = open->callback;
    Drop(handle, *open);
    m_open.erase(handle);
    callback.Notify(handle.value, WIM_CLOSE, 0, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInDevices::Prepare(HWAVEIN handle, LPWAVEHDR header, UINT size, bool prepare)
{
    if (!Find(handle))
        return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR))
        return MMSYSERR_INVALPARAM;
    return MarkPrepared(*header, prepare, WHDR_PREPARED, WHDR_INQUEUE, WAVERR_STILLPLAYING);
}

MMRESULT WaveInDevices::AddBuffer(HWAVEIN handle, LPWAVEHDR header, UINT size)
{
    OpenWave* open = Find(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR) || !header->lpData || !header->dwBufferLength)
        return MMSYSERR_INVALPARAM;
    if (!(header->dwFlags & WHDR_PREPARED))
        return WAVERR_UNPREPARED;
    if (header->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    // Only these two flags change. The prepared flag stays, so a returned buffer can be added
    // again without preparing it anew.
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    header->dwBytesRecorded = 0;
    open->queue.push_back(header);
    // A first buffer begins to fill now, so time that passed with an empty queue is not counted as
    // recorded. Later buffers follow on from the one before.
    if (open->queue.size() == 1)
        open->fillStartUs = NowUs();
    Arm(handle, *open);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInDevices::Start(HWAVEIN handle)
{
    OpenWave* open = Find(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    // Starting a handle that already runs changes nothing; moving fillStartUs would lose the time
    // already recorded.
    if (!open->started) {
        open->started = true;
        // The start lies in the future by the port's latency, which delays the first full buffer
        // by as much.
        open->fillStartUs = NowUs() + m_ports[open->deviceId]->LatencyUs(handle);
        m_ports[open->deviceId]->Start(handle);
        Arm(handle, *open);
    }
    return MMSYSERR_NOERROR;
}

void WaveInDevices::Arm(HWAVEIN handle, OpenWave& open)
{
    // At most one interrupt is pending per handle, and it belongs to the front buffer.
    if (!open.started || open.queue.empty() || open.eventPending)
        return;
    uint64_t lengthUs = uint64_t { open.queue.front()->dwBufferLength } * 1'000'000 / open.format.avgBytesPerSec;
    // Rounded up, so the interrupt never comes before the buffer is full. At 22050 bytes per
    // second with fillStartUs 1000000, 4410 bytes last 200000 us and give 1200 ms, while 4411
    // bytes last 200045 us and give 1201 ms.
    uint64_t fullMs = (open.fillStartUs + lengthUs + 999) / 1000;
    open.fullEvent = Desktop::Current()->ScheduleInterrupt(fullMs, [this, handle] { Full(handle); });
    open.eventPending = true;
}

void WaveInDevices::Disarm(OpenWave& open)
{
    if (!open.eventPending)
        return;
    // There may be no current desktop, and then no clock to cancel on; the flag is cleared either
    // way.
    if (Desktop* desktop = Desktop::Current())
        desktop->Clock().Cancel(open.fullEvent);
    open.eventPending = false;
}

void WaveInDevices::Full(HWAVEIN handle)
{
    OpenWave* open = Find(handle);
    if (!open || open->queue.empty())
        return;
    // This interrupt has just fired. Left set, the flag would make Arm return early and no further
    // buffer would fill.
    open->eventPending = false;
    DWORD length = open->queue.front()->dwBufferLength;
    // Moves on by the buffer's own length instead of to the present time, so the rounding in Arm
    // does not add up over many buffers.
    open->fillStartUs += uint64_t { length } * 1'000'000 / open->format.avgBytesPerSec;
    Return(handle, *open, length);
    // The callback may have closed or reset the handle.
    if (OpenWave* still = Find(handle))
        Arm(handle, *still);
}

DWORD WaveInDevices::RecordedSoFar(const OpenWave& open) const
{
    if (!open.started || open.queue.empty())
        return 0;
    uint64_t now = NowUs();
    // During the latency the start is still ahead, and the unsigned difference would wrap to a
    // huge count.
    uint64_t elapsedUs = now > open.fillStartUs ? now - open.fillStartUs : 0;
    DWORD block = static_cast<DWORD>(open.format.channels) * open.format.bitsPerSample / 8;
    // Dividing and multiplying by the frame size drops a partial frame. For 16-bit stereo at
    // 176400 bytes per second, 5000 us give 882 bytes, cut to 880 with a block of 4.
    uint64_t bytes = elapsedUs * open.format.avgBytesPerSec / 1'000'000 / block * block;
    // Time may have run past the end before the interrupt is served, so the count is capped at the
    // buffer's length.
    return static_cast<DWORD>(std::min<uint64_t>(bytes, open.queue.front()->dwBufferLength));
}

void WaveInDevices::Return(HWAVEIN handle, OpenWave& open, DWORD bytes)
{
    LPWAVEHDR header = open.queue.front();
    // The buffer leaves the queue and loses its in-queue flag before WIM_DATA is sent, so the
    // callback can add the same header again at once.
    open.queue.pop_front();
    const std::span<uint8_t> recorded { reinterpret_cast<uint8_t*>(header->lpData), bytes };
    m_ports[open.deviceId]->Read(handle, recorded);
    ApplyCardRecordGain(recorded, open.format.channels, open.format.bitsPerSample);
    header->dwBytesRecorded = bytes;
    header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    // The callback may close the handle and destroy the entry, so it is called through a copy.
    ClientCallback callback = open.callback;
    callback.Notify(handle.value, WIM_DATA, reinterpret_cast<DWORD_PTR>(header), 0);
}

MMRESULT WaveInDevices::Stop(HWAVEIN handle)
{
    OpenWave* open = Find(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    if (!open->started)
        return MMSYSERR_NOERROR;
    Disarm(*open);
    // Must be read before started is cleared, since RecordedSoFar returns 0 for a stopped handle.
    DWORD recorded = RecordedSoFar(*open);
    open->started = false;
    m_ports[open->deviceId]->Stop(handle);
    // Only a front buffer that holds something goes back. The others stay queued for a later
    // Start.
    if (recorded)
        Return(handle, *open, recorded);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInDevices::Reset(HWAVEIN handle)
{
    OpenWave* open = Find(handle);
    if (!open)
        return MMSYSERR_INVALHANDLE;
    Disarm(*open);
    DWORD recorded = RecordedSoFar(*open);
    // Cleared before any callback runs, so a buffer added from one is queued without arming an
    // interrupt.
    open->started = false;
    // The bytes the front buffer holds are read before the port drops the rest.
    std::deque<LPWAVEHDR> queue = open->queue;
    // Bounded by the number of buffers queued at the start, so a callback that adds its buffer
    // again cannot keep the loop running. The front one carries the recorded bytes, the rest go
    // back with 0.
    for (size_t i = 0; i < queue.size(); ++i) {
        OpenWave* still = Find(handle);
        if (!still || still->queue.empty())
            break;
        Return(handle, *still, i == 0 ? recorded : 0);
    }
    if (OpenWave* still = Find(handle))
        m_ports[still->deviceId]->Reset(handle);
    return MMSYSERR_NOERROR;
}

} // namespace platform::mm
