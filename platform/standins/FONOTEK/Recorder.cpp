/*
 * Fills a clip in memory from the first wave input. Open queues both buffers but records nothing
 * until Start; after a Pause, Start goes on with the same take. The list of returned buffers is
 * what the callback and Collect share: one appends to it, the other empties it. TakeAway belongs
 * after Close, when the last partly filled buffer has been collected.
 */
#include "Recorder.h"

#include "platform/Windows.h"

#include <algorithm>

namespace fonotek {

Recorder::~Recorder()
{
    Close();
}

PCMWAVEFORMAT Recorder::TakeFormat()
{
    PCMWAVEFORMAT format {};
    format.wf.wFormatTag = WAVE_FORMAT_PCM;
    format.wf.nChannels = kTakeChannels;
    format.wf.nSamplesPerSec = kTakeSamplesPerSec;
    // 2 channels * 16 bits / 8 gives 4 bytes a frame, and so 88200 bytes a second.
    format.wf.nBlockAlign = kTakeChannels * kTakeBits / 8;
    format.wf.nAvgBytesPerSec = kTakeSamplesPerSec * format.wf.nBlockAlign;
    format.wBitsPerSample = kTakeBits;
    return format;
}

MMRESULT Recorder::Open(HWND window, size_t limitBytes)
{
    Close();
    m_take = WaveClip { TakeFormat(), {} };
    const size_t block = m_take.format.wf.nBlockAlign;
    // Rounded down to whole frames, so that the cut at the limit never splits one: with 4-byte
    // frames, 1003 becomes 1000.
    m_limit = limitBytes - limitBytes % block;
    if (waveInGetNumDevs() == 0)
        return MMSYSERR_NODRIVER;
    m_window = window;
    m_closing = false;
    m_returnedCount = 0;
    HWAVEIN in;
    if (MMRESULT error = waveInOpen(&in, 0, &m_take.format.wf, reinterpret_cast<DWORD_PTR>(&Recorder::OnInput),
            reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION))
        return error;
    m_in = in;
    for (size_t i = 0; i < m_headers.size(); ++i) {
        // 2205 frames of 4 bytes make 8820. The header keeps a raw pointer into this vector, so it
        // must not be resized while the input has the buffer.
        m_buffers[i].assign(kTakeBufferFrames * block, 0);
        m_headers[i] = WAVEHDR {};
        m_headers[i].lpData = m_buffers[i].data();
        m_headers[i].dwBufferLength = static_cast<DWORD>(m_buffers[i].size());
        MMRESULT error = waveInPrepareHeader(m_in, &m_headers[i], sizeof(WAVEHDR));
        if (!error)
            error = waveInAddBuffer(m_in, &m_headers[i], sizeof(WAVEHDR));
        if (error) {
            Close();
            return error;
        }
    }
    return MMSYSERR_NOERROR;
}

MMRESULT Recorder::Start()
{
    return m_in ? waveInStart(m_in) : MMSYSERR_INVALHANDLE;
}

void Recorder::Pause()
{
    if (!m_in)
        return;
    (void)waveInStop(m_in);
    Collect();
}

void Recorder::Close()
{
    if (!m_in)
        return;
    // Set before the reset hands back the queued buffers, or Collect would queue them again on an
    // input about to close.
    m_closing = true;
    (void)waveInStop(m_in);
    (void)waveInReset(m_in);
    Collect();
    for (WAVEHDR& header : m_headers) {
        // An Open that failed partway leaves headers that were never prepared.
        if (header.dwFlags & WHDR_PREPARED)
            (void)waveInUnprepareHeader(m_in, &header, sizeof(WAVEHDR));
    }
    (void)waveInClose(m_in);
    m_in = HWAVEIN();
}

void Recorder::OnInput(HDRVR, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    if (message == WIM_DATA)
        reinterpret_cast<Recorder*>(instance)->Returned(reinterpret_cast<LPWAVEHDR>(param1));
}

void Recorder::Returned(LPWAVEHDR header)
{
    // Each buffer comes back once before it is queued again, so two places are enough.
    if (m_returnedCount < m_returned.size())
        m_returned[m_returnedCount++] = header;
    PostMessage(m_window, UM_TAKEDATA, 0, 0);
}

void Recorder::Collect()
{
    for (size_t i = 0; i < m_returnedCount; ++i) {
        LPWAVEHDR header = m_returned[i];
        // The inner minimum keeps the subtraction from wrapping below zero. With a limit of 1000
        // and 900 bytes taken, 100 more are copied and the rest of the buffer is dropped.
        const size_t room = m_limit - std::min(m_limit, m_take.data.size());
        const size_t bytes = std::min<size_t>(header->dwBytesRecorded, room);
        const auto* data = reinterpret_cast<const uint8_t*>(header->lpData);
        m_take.data.insert(m_take.data.end(), data, data + bytes);
        if (!m_closing && !Full())
            (void)waveInAddBuffer(m_in, header, sizeof(WAVEHDR));
    }
    m_returnedCount = 0;
}

WaveClip Recorder::TakeAway()
{
    WaveClip take = std::move(m_take);
    m_take = WaveClip { TakeFormat(), {} };
    return take;
}

} // namespace fonotek
