#pragma once
// The machine's wave input devices: SDL2 audio capture, one port for each capture device SDL lists.
// While a handle runs, SDL's capture thread keeps what it hears in a short queue that reads take
// from the front. Buffers are full two device periods after the desktop clock says, so what the
// device heard has arrived; a read that still finds too little gets silence for the rest.

#include "mm/SdlAudio.h"
#include "mm/WaveInPort.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::mm {

class CaptureStream;

class AudioWaveIn final : public WaveInPort {
public:
    // None when the machine has no audio or no capture device.
    [[nodiscard]] static std::vector<std::unique_ptr<WaveInPort>> MachinePorts();

    explicit AudioWaveIn(std::string deviceName);
    ~AudioWaveIn() override;

    const WAVEINCAPS& Caps() const override { return m_caps; }
    MMRESULT Open(HWAVEIN handle, const PcmFormat& format) override;
    void Close(HWAVEIN handle) override;
    void Start(HWAVEIN handle) override;
    uint64_t LatencyUs(HWAVEIN handle) const override;
    void Stop(HWAVEIN handle) override;
    void Reset(HWAVEIN handle) override;
    void Read(HWAVEIN handle, std::span<uint8_t> bytes) override;

private:
    [[nodiscard]] CaptureStream* Find(HWAVEIN handle) const;

    SdlAudio m_sdl;
    std::string m_deviceName;
    WAVEINCAPS m_caps {};
    std::map<HWAVEIN, std::unique_ptr<CaptureStream>> m_streams;
};

} // namespace platform::mm
