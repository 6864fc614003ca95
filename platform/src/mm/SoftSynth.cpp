/*
 * Creates a synthesizer engine on the first open and forwards messages to it, or drives an engine
 * handed in from outside. Until there is an engine, messages and resets are dropped and a volume
 * is only remembered. A failed open is final: later opens return at once.
 */
#include "mm/SoftSynth.h"

#include "mm/AudioOutput.h"
#include "mm/MmSystem.h"

#include <cstdio>

namespace platform::mm {

SoftSynth::SoftSynth(MmSystem& system)
    : m_system(&system)
{
}

// Starting with m_tried set makes Open return before it reads m_system, which is null here.
SoftSynth::SoftSynth(SynthEngine& engine, uint32_t latencyMs)
    : m_engine(&engine)
    , m_latencyMs(latencyMs)
    , m_tried(true)
{
}

// The system closes its audio output before its synthesizer, so nothing mixes the engine now.
SoftSynth::~SoftSynth() = default;

void SoftSynth::Open()
{
    if (m_tried)
        return;
    m_tried = true;
    AudioOutput* audio = m_system->Audio();
    if (!audio)
        return;
    const MmSettings& settings = m_system->Settings();
    m_latencyMs = settings.latencyMs;
    auto soundFont = SynthEngine::FindSoundFont(settings.soundFont);
    if (!soundFont) {
        std::fprintf(stderr, "synthesizer: no SoundFont found%s%s; MIDI output is silent\n",
            settings.soundFont.empty() ? "" : " at ", settings.soundFont.string().c_str());
        return;
    }
    std::string error;
    m_owned = SynthEngine::Create(*soundFont, audio->SampleRate(), error);
    if (!m_owned) {
        std::fprintf(stderr, "synthesizer: %s; MIDI output is silent\n", error.c_str());
        return;
    }
    m_engine = m_owned.get();
    // A volume set before the first open was only stored, so the engine gets it before the output
    // can pull sound from it.
    m_engine->SetVolume(m_volume);
    audio->Add(*m_owned);
}

void SoftSynth::Send(std::span<const uint8_t> message, std::optional<uint64_t> stampMs)
{
    if (!m_engine)
        return;
    std::optional<double> playMs;
    // With a latency of 50 ms, a message stamped 1000 plays at 1050.
    if (stampMs)
        playMs = static_cast<double>(*stampMs + m_latencyMs);
    m_engine->Queue(message, playMs);
}

void SoftSynth::Reset()
{
    if (m_engine)
        m_engine->Reset();
}

void SoftSynth::SetVolume(DWORD volume)
{
    m_volume = volume;
    if (m_engine)
        m_engine->SetVolume(volume);
}

} // namespace platform::mm
