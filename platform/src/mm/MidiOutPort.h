#pragma once
// One MIDI output device as the MIDI calls see it: the synthesizer, an ALSA port or the test
// capture. Called only by the CPU's holder, at task or interrupt time, so it needs no locks of
// its own towards the calls; it must never block.

#include "platform/Multimedia.h"

#include <cstdint>
#include <optional>
#include <span>

namespace platform::mm {

class MidiOutPort {
public:
    virtual ~MidiOutPort() = default;

    [[nodiscard]] virtual const MIDIOUTCAPS& Caps() const = 0;
    [[nodiscard]] virtual MMRESULT Open(HMIDIOUT handle) = 0;
    virtual void Close(HMIDIOUT handle) = 0;
    // `stampMs` is the time on the desktop clock the message belongs to (its interrupt's due
    // time); empty for a message from task code, which plays as soon as it can.
    virtual void ShortMsg(HMIDIOUT handle, DWORD message, std::optional<uint64_t> stampMs) = 0;
    virtual void LongMsg(HMIDIOUT handle, std::span<const uint8_t> bytes, std::optional<uint64_t> stampMs) = 0;
    // Every note off on every channel, at once.
    virtual void Reset(HMIDIOUT handle) = 0;
    // Low word left, high word right, 0xFFFF full; only asked of devices with MIDICAPS_VOLUME.
    virtual void SetVolume(DWORD volume) = 0;
};

} // namespace platform::mm
