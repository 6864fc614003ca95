/*
 * Puts a synthesizer behind the desktop's MIDI devices and renders it on request, with no audio
 * device. MIDI calls reach the engine through the installed ports, and Render then draws the sound
 * block by block.
 */
#include "platform/testing/OfflineSynth.h"

#include "mm/MmSystem.h"
#include "mm/SoftSynth.h"
#include "mm/SynthMidiOut.h"

namespace platform::testing {

using mm::MmSystem;

OfflineSynth::OfflineSynth(double sampleRate, uint32_t latencyMs)
    : m_sampleRate(sampleRate)
{
    auto soundFont = mm::SynthEngine::FindSoundFont(MmSystem::Get().Settings().soundFont);
    // On failure m_engine stays null and m_error says why; Render then gives silence.
    if (!soundFont) {
        m_error = "no SoundFont found";
        return;
    }
    m_engine = mm::SynthEngine::Create(*soundFont, sampleRate, m_error);
    if (!m_engine)
        return;
    m_synth = std::make_unique<mm::SoftSynth>(*m_engine, latencyMs);
    std::vector<std::unique_ptr<mm::MidiOutPort>> outs;
    outs.push_back(std::make_unique<mm::SynthMidiOut>(*m_synth, mm::SynthMidiOut::Role::Device));
    auto mapper = std::make_unique<mm::SynthMidiOut>(*m_synth, mm::SynthMidiOut::Role::Mapper);
    MmSystem::Get().Midi().Install(std::move(outs), std::move(mapper), {});
}

OfflineSynth::~OfflineSynth()
{
    // The ports refer to m_synth, so they go first. Without a synthesizer nothing was installed
    // here, and the present devices are left alone.
    if (m_synth)
        MmSystem::Get().Midi().Clear();
}

std::vector<float> OfflineSynth::Render(size_t frames)
{
    std::vector<float> stereo(2 * frames, 0.0f);
    if (!m_engine)
        return stereo;
    // Worked out from the total frame count, so rounding does not build up: after 22050 frames at
    // 44100 Hz the next block starts at 500 ms.
    double firstFrameMs = static_cast<double>(m_framesDone) * 1000.0 / m_sampleRate;
    m_engine->Mix(stereo.data(), frames, m_sampleRate, firstFrameMs);
    m_framesDone += frames;
    return stereo;
}

} // namespace platform::testing
