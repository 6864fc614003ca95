#pragma once
// One MIDI input device: an ALSA port or a scripted test device. What it receives reaches the
// programs through MidiDevices::Deliver at interrupt time.

#include "platform/Multimedia.h"

#include <span>

namespace platform::mm {

class MidiInPort {
public:
    virtual ~MidiInPort() = default;

    // The capabilities as the driver gives them: the standard record, perhaps with more after it.
    [[nodiscard]] virtual std::span<const uint8_t> Caps() const = 0;
    [[nodiscard]] virtual MMRESULT Open() = 0;
    [[nodiscard]] virtual MMRESULT Start() = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;
};

} // namespace platform::mm
