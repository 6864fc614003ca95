/*
 * Turns calls on a MIDI output port into MidiOutRecord entries in a capture that the caller
 * supplies, and sends no sound anywhere. Open, Close, ShortMsg, LongMsg and Reset go through
 * Record, which adds the stamp, the device id and the arrival time. The capability record is
 * filled once from the spec in the constructor.
 */
#include "mm/CaptureMidiOut.h"

#include "kernel/Desktop.h"
#include "mm/DeviceCaps.h"
#include "mm/MidiDevices.h"

namespace platform::mm {

using testing::MidiOutRecord;

CaptureMidiOut::CaptureMidiOut(const testing::MidiOutDeviceSpec& spec, UINT deviceId, testing::MidiCapture& capture)
    : m_openError(spec.openError)
    , m_deviceId(deviceId)
    , m_capture(capture)
{
    SetCommonCaps(m_caps, spec);
    m_caps.wTechnology = spec.technology;
    m_caps.wVoices = spec.voices;
    m_caps.wNotes = spec.notes;
    m_caps.wChannelMask = spec.channelMask;
    m_caps.dwSupport = spec.support;
}

void CaptureMidiOut::Record(MidiOutRecord::Kind kind, HMIDIOUT handle, std::optional<uint64_t> stampMs, DWORD message,
    std::span<const uint8_t> bytes)
{
    MidiOutRecord record;
    record.kind = kind;
    // A given stamp is used even when it is 0, because the optional is tested and not its value.
    record.ms = stampMs ? *stampMs : StampNowMs();
    record.deviceId = m_deviceId;
    record.handle = handle;
    record.message = message;
    record.bytes.assign(bytes.begin(), bytes.end());
    record.atInterrupt = InInterrupt();
    // Taken from the desktop clock whatever the stamp says, so a record shows both when a message
    // was meant for and when it came.
    record.arrivedUs = Desktop::Current()->Clock().NowUs();
    m_capture.Record(std::move(record));
}

MMRESULT CaptureMidiOut::Open(HMIDIOUT handle)
{
    // A spec with an open error refuses each open, and a refused open leaves no record.
    if (m_openError)
        return m_openError;
    Record(MidiOutRecord::Kind::Open, handle, std::nullopt);
    return MMSYSERR_NOERROR;
}

void CaptureMidiOut::Close(HMIDIOUT handle)
{
    Record(MidiOutRecord::Kind::Close, handle, std::nullopt);
}

void CaptureMidiOut::ShortMsg(HMIDIOUT handle, DWORD message, std::optional<uint64_t> stampMs)
{
    Record(MidiOutRecord::Kind::Short, handle, stampMs, message);
}

void CaptureMidiOut::LongMsg(HMIDIOUT handle, std::span<const uint8_t> bytes, std::optional<uint64_t> stampMs)
{
    Record(MidiOutRecord::Kind::Long, handle, stampMs, 0, bytes);
}

void CaptureMidiOut::Reset(HMIDIOUT handle)
{
    Record(MidiOutRecord::Kind::Reset, handle, std::nullopt);
}

} // namespace platform::mm
