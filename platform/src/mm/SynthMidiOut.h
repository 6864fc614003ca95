#pragma once
// A MIDI output device that plays through the software synthesizer: the MIDI Mapper, or the
// synthesizer's own device.

#include "mm/MidiBytes.h"
#include "mm/MidiOutPort.h"

namespace platform::mm {

class SoftSynth;

class SynthMidiOut final : public MidiOutPort {
public:
    enum class Role { Mapper, Device };

    SynthMidiOut(SoftSynth& synth, Role role);

    const MIDIOUTCAPS& Caps() const override { return m_caps; }
    MMRESULT Open(HMIDIOUT handle) override;
    void Close(HMIDIOUT) override { }
    void ShortMsg(HMIDIOUT handle, DWORD message, std::optional<uint64_t> stampMs) override;
    void LongMsg(HMIDIOUT handle, std::span<const uint8_t> bytes, std::optional<uint64_t> stampMs) override;
    void Reset(HMIDIOUT handle) override;
    void SetVolume(DWORD volume) override;

private:
    SoftSynth& m_synth;
    MIDIOUTCAPS m_caps {};
    ShortMessageDecoder m_decoder;
};

} // namespace platform::mm
