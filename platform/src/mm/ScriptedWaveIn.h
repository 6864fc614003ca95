#pragma once
// A test wave input device: delivers the bytes a test scripted, then silence.

#include "mm/WaveInPort.h"
#include "platform/testing/SoundCapture.h"

#include <map>

namespace platform::mm {

class ScriptedWaveIn final : public WaveInPort {
public:
    explicit ScriptedWaveIn(testing::WaveInDeviceSpec spec);

    const WAVEINCAPS& Caps() const override { return m_caps; }
    MMRESULT Open(HWAVEIN handle, const PcmFormat& format) override;
    void Close(HWAVEIN handle) override { m_open.erase(handle); }
    void Read(HWAVEIN handle, std::span<uint8_t> bytes) override;

private:
    struct Reader {
        uint8_t silence = 0;
        size_t position = 0;
    };
    WAVEINCAPS m_caps {};
    testing::WaveInDeviceSpec m_spec;
    std::map<HWAVEIN, Reader> m_open;
};

} // namespace platform::mm
