/*
 * Presents a SoftSynth as a MIDI output device: the constructor fills in the capabilities for the
 * role, and the calls pass straight through without regard to the handle. Devices built on the
 * same synth share its state, so a reset or volume change through one is heard on the other.
 */
#include "mm/SynthMidiOut.h"

#include "mm/DeviceCaps.h"
#include "mm/SoftSynth.h"

namespace platform::mm {

namespace {

    constexpr WORD kManufacturer = 1;
    constexpr WORD kVoices = 64;

} // namespace

SynthMidiOut::SynthMidiOut(SoftSynth& synth, Role role)
    : m_synth(synth)
{
    bool mapper = role == Role::Mapper;
    m_caps.wMid = kManufacturer;
    m_caps.wPid = mapper ? 1 : 2;
    m_caps.vDriverVersion = 0x0100;
    SetDeviceName(m_caps.szPname, mapper ? "MIDI Mapper" : "Software Synthesizer", kPaddedNameLength);
    m_caps.wTechnology = mapper ? MOD_MAPPER : MOD_SYNTH;
    m_caps.wVoices = kVoices;
    m_caps.wNotes = kVoices;
    m_caps.wChannelMask = 0xFFFF;
    // The mapper reports no volume support, yet SetVolume forwards for either role.
    m_caps.dwSupport = mapper ? 0 : MIDICAPS_VOLUME | MIDICAPS_LRVOLUME;
}

// Succeeds even when no engine could be made; the synth then drops the messages.
MMRESULT SynthMidiOut::Open(HMIDIOUT)
{
    m_synth.Open();
    return MMSYSERR_NOERROR;
}

void SynthMidiOut::ShortMsg(HMIDIOUT, DWORD message, std::optional<uint64_t> stampMs)
{
    // The engine copies the bytes when it queues them, so the decoded span need only last for this
    // call.
    m_synth.Send(m_decoder.Decode(message), stampMs);
}

void SynthMidiOut::LongMsg(HMIDIOUT, std::span<const uint8_t> bytes, std::optional<uint64_t> stampMs)
{
    m_synth.Send(bytes, stampMs);
}

void SynthMidiOut::Reset(HMIDIOUT)
{
    m_synth.Reset();
}

void SynthMidiOut::SetVolume(DWORD volume)
{
    m_synth.SetVolume(volume);
}

} // namespace platform::mm
