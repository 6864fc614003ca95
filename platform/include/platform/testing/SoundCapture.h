#pragma once
// The silent sound hardware of a test desktop: every port access with its virtual time, the
// speaker's state, wave output devices a test chooses and every buffer written to them. While one
// exists nothing is heard.

#include "platform/Multimedia.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::testing {

struct PortAccess {
    uint64_t ms = 0;
    unsigned port = 0;
    int value = 0;
    bool write = false;
    bool operator==(const PortAccess&) const = default;
};

struct WaveOutDeviceSpec {
    std::string name;
    WORD mid = 1;
    WORD pid = 3;
    VERSION driverVersion = 0x0100;
    DWORD formats = 0x0FFF; // every WAVE_FORMAT_ bit
    WORD channels = 2;
    DWORD support = WAVECAPS_VOLUME | WAVECAPS_LRVOLUME;
    MMRESULT openError = MMSYSERR_NOERROR;
};

// A wave input device; it delivers `samples` (raw bytes in the opened format) from each open, then silence.
struct WaveInDeviceSpec {
    std::string name;
    WORD mid = 1;
    WORD pid = 4;
    VERSION driverVersion = 0x0100;
    DWORD formats = 0x0FFF;
    WORD channels = 2;
    MMRESULT openError = MMSYSERR_NOERROR;
    std::vector<uint8_t> samples;
    uint64_t latencyMs = 0; // how late what the device hears reaches its buffers
};

// What the wave input devices were told, in order: open, start, stop, reset, close.
enum class WaveInCall { Open, Start, Stop, Reset, Close };
struct WaveInEvent {
    uint64_t ms = 0;
    HWAVEIN handle;
    WaveInCall call = WaveInCall::Open;
    bool operator==(const WaveInEvent&) const = default;
};

struct WaveWrite {
    uint64_t ms = 0; // when it was written
    HWAVEOUT handle;
    size_t bytes = 0;
    uint64_t doneMs = 0; // when it will have finished playing
    bool cdAudio = false; // the CD drive's audio, heard through the card's CD input
    bool operator==(const WaveWrite&) const = default;
};

class SoundCapture {
public:
    SoundCapture();
    ~SoundCapture();
    SoundCapture(const SoundCapture&) = delete;
    SoundCapture& operator=(const SoundCapture&) = delete;

    static WaveOutDeviceSpec DefaultWaveOut();

    // Ports
    const std::vector<PortAccess>& PortAccesses() const { return m_ports; }
    void ClearPortAccesses() { m_ports.clear(); }
    // The value port 0x61 reads before anything writes it.
    void SetPort61(uint8_t value);
    // The speaker: gated on (0x61 bits 0 and 1) and its programmed frequency.
    bool SpeakerOn() const;
    double SpeakerHz() const;

    // Wave output
    void SetWaveDevices(std::vector<WaveOutDeviceSpec> devices);
    const std::vector<WaveWrite>& WaveWrites() const { return m_writes; }

    // Wave input: a test desktop has none until a test sets them.
    void SetWaveInDevices(std::vector<WaveInDeviceSpec> devices);
    const std::vector<WaveInEvent>& WaveInEvents() const { return m_waveInEvents; }

    // Called by the silent devices.
    void Record(const PortAccess& access) { m_ports.push_back(access); }
    void Record(const WaveWrite& write) { m_writes.push_back(write); }
    void Record(const WaveInEvent& event) { m_waveInEvents.push_back(event); }

private:
    std::vector<PortAccess> m_ports;
    std::vector<WaveWrite> m_writes;
    std::vector<WaveInEvent> m_waveInEvents;
};

} // namespace platform::testing
