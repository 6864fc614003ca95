#pragma once
// A test input device: the capabilities and failures a test chose; its input is scheduled by the
// capture at virtual times.

#include "mm/MidiInPort.h"
#include "platform/testing/MidiCapture.h"

#include <vector>

namespace platform::mm {

class ScriptedMidiIn final : public MidiInPort {
public:
    explicit ScriptedMidiIn(const testing::MidiInDeviceSpec& spec);

    std::span<const uint8_t> Caps() const override { return m_caps; }
    MMRESULT Open() override { return m_spec.openError; }
    MMRESULT Start() override { return m_spec.startError; }
    void Stop() override { }
    void Close() override { }

private:
    testing::MidiInDeviceSpec m_spec;
    std::vector<uint8_t> m_caps;
};

} // namespace platform::mm
