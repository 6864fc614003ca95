/*
 * Sends MIDI to one ALSA sequencer port, with a separate connection and short message decoder for
 * each open handle. Short messages are decoded to bytes and long ones pass as they are; both then
 * go through the private Send, which turns a stamp into a delay for the sequencer. Calls with a
 * handle that has no connection are ignored.
 */
#include "mm/AlsaMidiOut.h"

#include "kernel/Desktop.h"
#include "mm/DeviceCaps.h"
#include "mm/MmSystem.h"

#include <cstdio>

namespace platform::mm {

namespace {

    constexpr uint8_t kControlChange = 0xB0;
    constexpr uint8_t kSustainPedal = 64;
    constexpr uint8_t kAllNotesOff = 123;

} // namespace

AlsaMidiOut::AlsaMidiOut(AlsaAddress address, const std::string& name)
    : m_address(address)
{
    m_caps.wMid = 1;
    m_caps.wPid = 4;
    m_caps.vDriverVersion = 0x0100;
    SetDeviceName(m_caps.szPname, name, kPaddedNameLength);
    m_caps.wTechnology = MOD_MIDIPORT;
    m_caps.wChannelMask = 0xFFFF;
}

MMRESULT AlsaMidiOut::Open(HMIDIOUT handle)
{
    std::string error;
    auto sequencer = AlsaSequencer::Connect(AlsaSequencer::Direction::Output, m_address, error);
    if (!sequencer) {
        std::fprintf(stderr, "midi: cannot connect to %s: %s\n", m_caps.szPname, error.c_str());
        return MIDIERR_NODEVICE;
    }
    m_connections.emplace(handle, Connection { std::move(sequencer), {} });
    return MMSYSERR_NOERROR;
}

void AlsaMidiOut::Close(HMIDIOUT handle)
{
    m_connections.erase(handle);
}

void AlsaMidiOut::Send(Connection& connection, std::span<const uint8_t> bytes, std::optional<uint64_t> stampMs)
{
    if (bytes.empty())
        return;
    double delayMs = 0;
    if (stampMs) {
        // A stamp of 1000 with a latency of 20 plays at 1020; at time 1005 that is a delay of 15
        // ms. A late message gets a negative delay, which the sequencer sends at once, as it does
        // one without a stamp.
        double playMs = static_cast<double>(*stampMs + MmSystem::Get().Settings().latencyMs);
        delayMs = playMs - static_cast<double>(Desktop::Current()->Clock().NowMs());
    }
    connection.sequencer->Send(bytes.data(), bytes.size(), delayMs);
}

void AlsaMidiOut::ShortMsg(HMIDIOUT handle, DWORD message, std::optional<uint64_t> stampMs)
{
    if (auto it = m_connections.find(handle); it != m_connections.end())
        Send(it->second, it->second.decoder.Decode(message), stampMs);
}

void AlsaMidiOut::LongMsg(HMIDIOUT handle, std::span<const uint8_t> bytes, std::optional<uint64_t> stampMs)
{
    if (auto it = m_connections.find(handle); it != m_connections.end())
        Send(it->second, bytes, stampMs);
}

void AlsaMidiOut::Reset(HMIDIOUT handle)
{
    auto it = m_connections.find(handle);
    if (it == m_connections.end())
        return;
    // Scheduled events go first, or a note still waiting in the queue would start after the
    // silence below.
    it->second.sequencer->DropScheduled();
    for (uint8_t channel = 0; channel < 16; ++channel) {
        const uint8_t status = static_cast<uint8_t>(kControlChange | channel);
        const uint8_t pedalUp[] = { status, kSustainPedal, 0 };
        const uint8_t notesOff[] = { status, kAllNotesOff, 0 };
        // The pedal is lifted on each channel too, since a synthesizer may hold notes through
        // all-notes-off while it is down.
        it->second.sequencer->Send(pedalUp, sizeof pedalUp, 0);
        it->second.sequencer->Send(notesOff, sizeof notesOff, 0);
    }
}

} // namespace platform::mm
