#pragma once
// A MIDI output device that sends to an ALSA sequencer port (a hardware synthesizer or another
// program), each message at its stamp plus the output latency.

#include "mm/AlsaSequencer.h"
#include "mm/MidiBytes.h"
#include "mm/MidiOutPort.h"

#include <map>

namespace platform::mm {

class AlsaMidiOut final : public MidiOutPort {
public:
    AlsaMidiOut(AlsaAddress address, const std::string& name);

    const MIDIOUTCAPS& Caps() const override { return m_caps; }
    MMRESULT Open(HMIDIOUT handle) override;
    void Close(HMIDIOUT handle) override;
    void ShortMsg(HMIDIOUT handle, DWORD message, std::optional<uint64_t> stampMs) override;
    void LongMsg(HMIDIOUT handle, std::span<const uint8_t> bytes, std::optional<uint64_t> stampMs) override;
    void Reset(HMIDIOUT handle) override;
    void SetVolume(DWORD) override { }

private:
    struct Connection {
        std::unique_ptr<AlsaSequencer> sequencer;
        ShortMessageDecoder decoder;
    };
    void Send(Connection& connection, std::span<const uint8_t> bytes, std::optional<uint64_t> stampMs);

    AlsaAddress m_address;
    MIDIOUTCAPS m_caps {};
    std::map<HMIDIOUT, Connection> m_connections;
};

} // namespace platform::mm
