/*
 * Presents a MIDI output port whose capabilities and open result are fixed at construction. The
 * port calls that leave a trace share the private Record, while a volume change is accepted and
 * dropped.
 */
#pragma once
// A test output device: records every message, reset and close with its stamp in the capture.

#include "mm/MidiOutPort.h"
#include "platform/testing/MidiCapture.h"

namespace platform::mm {

class CaptureMidiOut final : public MidiOutPort {
public:
    CaptureMidiOut(const testing::MidiOutDeviceSpec& spec, UINT deviceId, testing::MidiCapture& capture);

    const MIDIOUTCAPS& Caps() const override { return m_caps; }
    MMRESULT Open(HMIDIOUT handle) override;
    void Close(HMIDIOUT handle) override;
    void ShortMsg(HMIDIOUT handle, DWORD message, std::optional<uint64_t> stampMs) override;
    void LongMsg(HMIDIOUT handle, std::span<const uint8_t> bytes, std::optional<uint64_t> stampMs) override;
    void Reset(HMIDIOUT handle) override;
    void SetVolume(DWORD) override { }

private:
    // The defaults serve calls that carry no data: message 0 and no bytes.
    void Record(testing::MidiOutRecord::Kind kind, HMIDIOUT handle, std::optional<uint64_t> stampMs, DWORD message = 0,
        std::span<const uint8_t> bytes = {});

    MIDIOUTCAPS m_caps {};
    MMRESULT m_openError;
    UINT m_deviceId;
    // Held by reference and not owned, so the capture must outlive this device.
    testing::MidiCapture& m_capture;
};

} // namespace platform::mm
