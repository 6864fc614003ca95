/*
 * Builds the capability bytes a test input device reports, from the description a test gives.
 */
#include "mm/ScriptedMidiIn.h"

#include "mm/DeviceCaps.h"

namespace platform::mm {

ScriptedMidiIn::ScriptedMidiIn(const testing::MidiInDeviceSpec& spec)
    : m_spec(spec)
{
    MIDIINCAPS caps {};
    SetCommonCaps(caps, spec);
    auto bytes = RecordBytes(caps);
    m_caps.assign(bytes.begin(), bytes.end());
    // Two more bytes follow the standard record, low byte first, making a record longer than
    // MIDIINCAPS.
    if (spec.extendedKind) {
        m_caps.push_back(LOBYTE(*spec.extendedKind));
        m_caps.push_back(HIBYTE(*spec.extendedKind));
    }
}

} // namespace platform::mm
