#pragma once
// One wave input device. The calls' bookkeeping (buffers, WIM_DATA, timing) is WaveInDevices'; a
// port is told when input starts, stops and is reset, and hands over the bytes recorded since the
// handle was opened, in order.

#include "mm/WaveOutPort.h"

namespace platform::mm {

class WaveInPort {
public:
    virtual ~WaveInPort() = default;

    [[nodiscard]] virtual const WAVEINCAPS& Caps() const = 0;
    [[nodiscard]] virtual MMRESULT Open(HWAVEIN handle, const PcmFormat& format) = 0;
    virtual void Close(HWAVEIN handle) = 0;
    virtual void Start(HWAVEIN handle) = 0;
    // How long what the device hears takes to reach Read: buffers are full that much later.
    [[nodiscard]] virtual uint64_t LatencyUs(HWAVEIN handle) const = 0;
    virtual void Stop(HWAVEIN handle) = 0;
    // Drops what was captured and not read yet.
    virtual void Reset(HWAVEIN handle) = 0;
    // Fills `bytes` with the next recorded bytes. May run at interrupt time.
    virtual void Read(HWAVEIN handle, std::span<uint8_t> bytes) = 0;
};

} // namespace platform::mm
