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

void CaptureWaveOut::Play(HWAVEOUT handle, std::span<const uint8_t> bytes, uint64_t doneMs)
{
    m_capture.Record(testing::WaveWrite { StampNowMs(), handle, bytes.size(), doneMs });
}

} // namespace platform::mm
