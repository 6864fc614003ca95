#pragma once
// A test wave input device: delivers the bytes a test scripted, then silence, and tells the sound
// capture every call it gets.

#include "mm/WaveInPort.h"
#include "platform/testing/SoundCapture.h"

#include <map>

namespace platform::mm {

class ScriptedWaveIn final : public WaveInPort {
public:
    ScriptedWaveIn(testing::WaveInDeviceSpec spec, testing::SoundCapture& capture);

    const WAVEINCAPS& Caps() const override { return m_caps; }
    MMRESULT Open(HWAVEIN handle, const PcmFormat& format) override;
    void Close(HWAVEIN handle) override;
    void Start(HWAVEIN handle) override { Note(handle, testing::WaveInCall::Start); }
    uint64_t LatencyUs(HWAVEIN) const override { return m_spec.latencyMs * 1000; }
    void Stop(HWAVEIN handle) override { Note(handle, testing::WaveInCall::Stop); }
    void Reset(HWAVEIN handle) override { Note(handle, testing::WaveInCall::Reset); }
    void Read(HWAVEIN handle, std::span<uint8_t> bytes) override;

private:
    struct Reader {
        uint8_t silence = 0;
        size_t position = 0;
    };
    void Note(HWAVEIN handle, testing::WaveInCall call);

    WAVEINCAPS m_caps {};
    testing::WaveInDeviceSpec m_spec;
    testing::SoundCapture& m_capture;
    std::map<HWAVEIN, Reader> m_open;
};

} // namespace platform::mm
