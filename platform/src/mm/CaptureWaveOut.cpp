/*
 * Reports each wave buffer to the capture by its size, times and line; the samples themselves are
 * not kept. Open notes which handles are on the CD line, Play looks them up, and Close drops them.
 */
#include "mm/CaptureWaveOut.h"

#include "mm/DeviceCaps.h"
#include "mm/MidiDevices.h"

namespace platform::mm {

CaptureWaveOut::CaptureWaveOut(const testing::WaveOutDeviceSpec& spec, testing::SoundCapture& capture)
    : m_openError(spec.openError)
    , m_capture(capture)
{
    SetCommonCaps(m_caps, spec);
    m_caps.dwFormats = spec.formats;
    m_caps.wChannels = spec.channels;
    m_caps.dwSupport = spec.support;
}

MMRESULT CaptureWaveOut::Open(HWAVEOUT handle, const PcmFormat&, CardLine line)
{
    // A failed open must leave no entry, or a later device given the same handle value could be
    // recorded as CD audio.
    if (m_openError == MMSYSERR_NOERROR && line == CardLine::Cd)
        m_cdAudio.insert(handle);
    return m_openError;
}

void CaptureWaveOut::Play(HWAVEOUT handle, std::span<const uint8_t> bytes, uint64_t doneMs)
{
    m_capture.Record(testing::WaveWrite { StampNowMs(), handle, bytes.size(), doneMs, m_cdAudio.contains(handle) });
}

} // namespace platform::mm
