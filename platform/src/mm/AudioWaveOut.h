#pragma once
// The machine's wave output device: each open handle is a stream converted to the audio output's
// format and mixed in. Plays nothing when the audio output is silent.

#include "mm/WaveOutPort.h"

#include <map>
#include <memory>

namespace platform::mm {

class MmSystem;
class WaveStream;

class AudioWaveOut final : public WaveOutPort {
public:
    explicit AudioWaveOut(MmSystem& system);
    ~AudioWaveOut() override;

    const WAVEOUTCAPS& Caps() const override { return m_caps; }
    MMRESULT Open(HWAVEOUT handle, const PcmFormat& format, CardLine line) override;
    void Close(HWAVEOUT handle) override;
    void Play(HWAVEOUT handle, std::span<const uint8_t> bytes, uint64_t doneMs) override;
    void Reset(HWAVEOUT handle) override;
    void SetVolume(HWAVEOUT handle, DWORD volume) override;

private:
    MmSystem& m_system;
    WAVEOUTCAPS m_caps {};
    std::map<HWAVEOUT, std::unique_ptr<WaveStream>> m_streams;
};

} // namespace platform::mm
