#pragma once
// A MIDI input device that receives from an ALSA sequencer port. While started, a reader thread
// hands each message to the desktop as an interrupt.

#include "kernel/files/UniqueFd.h"
#include "mm/AlsaSequencer.h"
#include "mm/MidiInPort.h"

#include <thread>
#include <vector>

namespace platform::mm {

class AlsaMidiIn final : public MidiInPort {
public:
    AlsaMidiIn(AlsaAddress address, const std::string& name, UINT deviceId);
    ~AlsaMidiIn() override;

    std::span<const uint8_t> Caps() const override { return m_caps; }
    MMRESULT Open() override;
    MMRESULT Start() override;
    void Stop() override;
    void Close() override;

private:
    void ReadLoop(int stopFd);

    AlsaAddress m_address;
    std::string m_name;
    UINT m_deviceId;
    std::vector<uint8_t> m_caps;
    std::unique_ptr<AlsaSequencer> m_sequencer;
    UniqueFd m_stopFd; // an eventfd that ends the reader
    std::thread m_reader;
};

} // namespace platform::mm
