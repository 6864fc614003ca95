/*
 * Builds test MIDI devices from specs, installs them in the running multimedia system and gives
 * access to what they recorded. The constructor installs a default set, and SetDevices can be
 * called again with another. The output devices refer back to this capture, so its destructor
 * clears the installed devices before the object goes away.
 */
#include "platform/testing/MidiCapture.h"

#include "kernel/Desktop.h"
#include "mm/CaptureMidiOut.h"
#include "mm/DeviceCaps.h"
#include "mm/ErrorTexts.h"
#include "mm/MmSystem.h"
#include "mm/ScriptedMidiIn.h"

namespace platform::testing {

using mm::MmSystem;

MidiOutDeviceSpec MidiCapture::DefaultOut()
{
    MidiOutDeviceSpec out;
    out.name = mm::PaddedName("Capture Synth");
    return out;
}

MidiOutDeviceSpec MidiCapture::DefaultMapper()
{
    MidiOutDeviceSpec mapper;
    mapper.name = mm::PaddedName("MIDI Mapper");
    mapper.pid = 1;
    mapper.technology = MOD_MAPPER;
    mapper.support = 0;
    return mapper;
}

MidiInDeviceSpec MidiCapture::DefaultIn()
{
    MidiInDeviceSpec in;
    in.name = mm::PaddedName("Capture Input");
    return in;
}

MidiCapture::MidiCapture()
{
    SetDevices({ DefaultOut() }, DefaultMapper(), { DefaultIn() });
}

MidiCapture::~MidiCapture()
{
    // The devices hold a reference to this object and must go first. The driver texts are
    // process-wide and would otherwise carry over into the next capture.
    MmSystem::Get().Midi().Clear();
    mm::ForgetDriverErrorTexts();
}

void MidiCapture::SetDevices(
    std::vector<MidiOutDeviceSpec> outs, std::optional<MidiOutDeviceSpec> mapper, std::vector<MidiInDeviceSpec> ins)
{
    std::vector<std::unique_ptr<mm::MidiOutPort>> outPorts;
    // A device's id is its place in the list, so records from outs[1] carry device id 1.
    for (size_t i = 0; i < outs.size(); ++i)
        outPorts.push_back(std::make_unique<mm::CaptureMidiOut>(outs[i], static_cast<UINT>(i), *this));
    std::unique_ptr<mm::MidiOutPort> mapperPort;
    // Without a spec the pointer stays null and is passed on that way. A mapper records under
    // MIDI_MAPPER, which keeps its messages apart from those of the numbered devices.
    if (mapper)
        mapperPort = std::make_unique<mm::CaptureMidiOut>(*mapper, MIDI_MAPPER, *this);
    std::vector<std::unique_ptr<mm::MidiInPort>> inPorts;
    for (const auto& spec : ins)
        inPorts.push_back(std::make_unique<mm::ScriptedMidiIn>(spec));
    MmSystem::Get().Midi().Install(std::move(outPorts), std::move(mapperPort), std::move(inPorts));
}

void MidiCapture::SetErrorText(MMRESULT error, const std::string& text)
{
    mm::SetDriverErrorText(error, text);
}

// Keeps the order of recording, not of stamps, and leaves out opens, closes, resets and long
// messages.
std::vector<std::pair<uint64_t, DWORD>> MidiCapture::ShortMessages() const
{
    std::vector<std::pair<uint64_t, DWORD>> shorts;
    for (const auto& record : m_records)
        if (record.kind == MidiOutRecord::Kind::Short)
            shorts.emplace_back(record.ms, record.message);
    return shorts;
}

void MidiCapture::ScheduleInput(UINT deviceId, uint64_t atMs, DWORD message, UINT kind)
{
    // The values are copied into the lambda because it runs after this call has returned. The
    // devices are looked up at that time too, so the message goes to those installed then. Deliver
    // takes the kind before the message, the reverse of the order here.
    Desktop::Current()->ScheduleInterrupt(
        atMs, [deviceId, message, kind] { MmSystem::Get().Midi().Deliver(deviceId, kind, message); });
}

} // namespace platform::testing
