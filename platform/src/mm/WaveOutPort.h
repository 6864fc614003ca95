#pragma once
// One wave output device: the audio output or the silent test device. The calls' bookkeeping
// (buffers, WOM_DONE) is WaveDevices'; a port only plays bytes.

#include "mm/CardGain.h"
#include "platform/Multimedia.h"

#include <span>

namespace platform::mm {

// A PCM format the devices play: 8 or 16 bits, one or two channels.
struct PcmFormat {
    DWORD samplesPerSec = 0;
    WORD channels = 0;
    WORD bitsPerSample = 0;
    DWORD avgBytesPerSec = 0;
};

class WaveOutPort {
public:
    virtual ~WaveOutPort() = default;

    [[nodiscard]] virtual const WAVEOUTCAPS& Caps() const = 0;
    // `line`: the card input the stream is heard through.
    [[nodiscard]] virtual MMRESULT Open(HWAVEOUT handle, const PcmFormat& format, CardLine line) = 0;
    virtual void Close(HWAVEOUT handle) = 0;
    // Queues bytes behind what is playing; `doneMs` is when the desktop clock expects them played.
    virtual void Play(HWAVEOUT handle, std::span<const uint8_t> bytes, uint64_t doneMs) = 0;
    // Drops what is queued.
    virtual void Reset(HWAVEOUT handle) = 0;
    virtual void SetVolume(HWAVEOUT handle, DWORD volume) = 0;
};

} // namespace platform::mm
