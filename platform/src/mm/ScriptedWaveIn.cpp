/*
 * Plays a test's sample bytes as if they were being recorded. Each open handle has its own read
 * position, so each hears the script from its start, and opens and closes are noted in the
 * capture, which must outlive this device.
 */
#include "mm/ScriptedWaveIn.h"

#include "kernel/Desktop.h"
#include "mm/DeviceCaps.h"
#include "mm/MidiDevices.h"

#include <algorithm>

namespace platform::mm {

ScriptedWaveIn::ScriptedWaveIn(testing::WaveInDeviceSpec spec, testing::SoundCapture& capture)
    : m_spec(std::move(spec))
    , m_capture(capture)
{
    SetCommonCaps(m_caps, m_spec);
    m_caps.dwFormats = m_spec.formats;
    m_caps.wChannels = m_spec.channels;
}

MMRESULT ScriptedWaveIn::Open(HWAVEIN handle, const PcmFormat& format)
{
    // A refused open leaves no reader and no note in the capture.
    if (m_spec.openError)
        return m_spec.openError;
    // Eight-bit samples are unsigned: their silence is the middle value.
    m_open[handle] = Reader { static_cast<uint8_t>(format.bitsPerSample == 8 ? 0x80 : 0), 0 };
    Note(handle, testing::WaveInCall::Open);
    return MMSYSERR_NOERROR;
}

void ScriptedWaveIn::Close(HWAVEIN handle)
{
    m_open.erase(handle);
    Note(handle, testing::WaveInCall::Close);
}

void ScriptedWaveIn::Note(HWAVEIN handle, testing::WaveInCall call)
{
    // Handles still open when their desktop goes are closed after it: nobody reads that.
    if (Desktop::Current())
        m_capture.Record(testing::WaveInEvent { StampNowMs(), handle, call });
}

void ScriptedWaveIn::Read(HWAVEIN handle, std::span<uint8_t> bytes)
{
    auto it = m_open.find(handle);
    if (it == m_open.end())
        return;
    Reader& reader = it->second;
    // The position can pass the end of the script, so it is compared first to keep the unsigned
    // subtraction from wrapping.
    size_t available = reader.position < m_spec.samples.size() ? m_spec.samples.size() - reader.position : 0;
    size_t scripted = std::min(available, bytes.size());
    std::copy_n(m_spec.samples.begin() + static_cast<std::ptrdiff_t>(reader.position), scripted, bytes.begin());
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(scripted), bytes.end(), reader.silence);
    // Advances by the whole buffer, silence included: with 1000 bytes scripted and position 800, a
    // read of 400 gives 200 scripted bytes, 200 of silence and position 1200.
    reader.position += bytes.size();
}

} // namespace platform::mm
