#pragma once
// A silent test wave device: records every buffer written with the time it will have played.

#include "mm/WaveOutPort.h"
#include "platform/testing/SoundCapture.h"

#include <set>

namespace platform::mm {

class CaptureWaveOut final : public WaveOutPort {
public:
    CaptureWaveOut(const testing::WaveOutDeviceSpec& spec, testing::SoundCapture& capture);

    const WAVEOUTCAPS& Caps() const override { return m_caps; }
    MMRESULT Open(HWAVEOUT handle, const PcmFormat& format, CardLine line) override;
    void Close(HWAVEOUT handle) override { m_cdAudio.erase(handle); }
    void Play(HWAVEOUT handle, std::span<const uint8_t> bytes, uint64_t doneMs) override;
    void Reset(HWAVEOUT) override { }
    void SetVolume(HWAVEOUT, DWORD) override { }

private:
    WAVEOUTCAPS m_caps {};
    MMRESULT m_openError;
    testing::SoundCapture& m_capture;
    std::set<HWAVEOUT> m_cdAudio; // the open handles that carry the CD drive's audio
};

} // namespace platform::mm
