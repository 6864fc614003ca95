#pragma once
// The MIDI devices of a test desktop: output devices that record every message with its virtual
// time stamp, scripted input devices, and the device lists, capabilities and failures a test
// chooses. While one exists it replaces the machine's MIDI devices.

#include "platform/Multimedia.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

struct MidiOutDeviceSpec {
    std::string name; // kept as given, blanks and all
    WORD mid = 1;
    WORD pid = 1;
    VERSION driverVersion = 0x0100;
    WORD technology = MOD_SYNTH;
    WORD voices = 32;
    WORD notes = 32;
    WORD channelMask = 0xFFFF;
    DWORD support = MIDICAPS_VOLUME | MIDICAPS_LRVOLUME;
    MMRESULT openError = MMSYSERR_NOERROR; // what midiOutOpen answers
};

struct MidiInDeviceSpec {
    std::string name;
    WORD mid = 1;
    WORD pid = 2;
    VERSION driverVersion = 0x0100;
    std::optional<WORD> extendedKind; // a word after the standard record (50-byte caps)
    MMRESULT openError = MMSYSERR_NOERROR;
    MMRESULT startError = MMSYSERR_NOERROR;
};

// One thing an output device was asked to do.
struct MidiOutRecord {
    enum class Kind { Open, Short, Long, Reset, Close };
    Kind kind = Kind::Short;
    uint64_t ms = 0; // its stamp: the interrupt's due time, else the clock
    UINT deviceId = 0; // MIDI_MAPPER for the mapper
    HMIDIOUT handle;
    DWORD message = 0; // Short
    std::vector<uint8_t> bytes; // Long
    bool atInterrupt = false;
    // When the device got it, in microseconds of the clock. On real time it differs from run to run,
    // so comparisons leave it out.
    uint64_t arrivedUs = 0;
    bool operator==(const MidiOutRecord& o) const
    {
        return kind == o.kind && ms == o.ms && deviceId == o.deviceId && handle == o.handle && message == o.message
            && bytes == o.bytes && atInterrupt == o.atInterrupt;
    }
};

class MidiCapture {
public:
    // One output device, a mapper and one input device, with the default specs below.
    MidiCapture();
    ~MidiCapture();
    MidiCapture(const MidiCapture&) = delete;
    MidiCapture& operator=(const MidiCapture&) = delete;

    static MidiOutDeviceSpec DefaultOut();
    static MidiOutDeviceSpec DefaultMapper();
    static MidiInDeviceSpec DefaultIn();

    // Replace the device lists; open handles are closed. No mapper: midiOutGetDevCaps(MIDI_MAPPER) fails.
    void SetDevices(std::vector<MidiOutDeviceSpec> outs, std::optional<MidiOutDeviceSpec> mapper,
        std::vector<MidiInDeviceSpec> ins);
    // The text the error calls give for a driver's own error code.
    void SetErrorText(MMRESULT error, const std::string& text);

    const std::vector<MidiOutRecord>& Records() const { return m_records; }
    // The short messages alone, as (stamp, message) pairs.
    std::vector<std::pair<uint64_t, DWORD>> ShortMessages() const;
    void ClearRecords() { m_records.clear(); }

    // Input that device `deviceId` receives at `atMs` (virtual time since the start): a short
    // message (MIM_DATA), or an error message (MIM_ERROR, MIM_LONGERROR) with its data.
    void ScheduleInput(UINT deviceId, uint64_t atMs, DWORD message, UINT kind = MIM_DATA);

    // Called by the capture devices.
    void Record(MidiOutRecord record) { m_records.push_back(std::move(record)); }

private:
    std::vector<MidiOutRecord> m_records;
};

} // namespace platform::testing
