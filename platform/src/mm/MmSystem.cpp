/*
 * Ties the multimedia devices of the process together and creates the machine's own on demand.
 * Each device accessor installs its devices on first use unless the system is silent or something,
 * such as a test, has installed them already. The synthesizer and the wave output are given this
 * object, and the speaker is added to the audio output when that opens. Teardown therefore runs
 * from the devices to the output they share.
 */
#include "mm/MmSystem.h"

#include "kernel/Desktop.h"
#include "mm/AlsaSequencer.h"
#include "mm/AudioOutput.h"
#include "mm/AudioWaveIn.h"
#include "mm/AudioWaveOut.h"
#include "mm/ErrorTexts.h"
#include "mm/SoftSynth.h"
#include "mm/SynthMidiOut.h"

#include <cstdio>

namespace platform::mm {

MmSystem& MmSystem::Get()
{
    static MmSystem system;
    return system;
}

MmSystem::MmSystem() = default;

// Left to themselves, members die in reverse order of declaration, which would take m_speaker and
// m_synth before m_audio.
MmSystem::~MmSystem()
{
    // Streams leave the audio output while it exists; its thread stops before the rest goes.
    m_midi.Clear();
    m_wave.Clear();
    m_waveIn.Clear();
    m_audio.reset();
}

MmSettings& MmSystem::Settings()
{
    // Read once and kept: later edits of the file count only after Reset, which also ends
    // references handed out here.
    if (!m_settings)
        m_settings = std::make_unique<MmSettings>(MmSettings::Load());
    return *m_settings;
}

MidiDevices& MmSystem::Midi()
{
    if (!m_midi.Installed() && !m_silent)
        InstallMachineMidi();
    return m_midi;
}

WaveDevices& MmSystem::Wave()
{
    if (!m_wave.Installed() && !m_silent)
        InstallMachineWave();
    return m_wave;
}

WaveInDevices& MmSystem::WaveIn()
{
    if (!m_waveIn.Installed() && !m_silent)
        InstallMachineWaveIn();
    return m_waveIn;
}

PcSpeaker& MmSystem::Speaker()
{
    (void)Audio();
    return m_speaker;
}

AudioOutput* MmSystem::Audio()
{
    // One attempt is made until the next Reset, so a machine without sound reports it once. A call
    // at interrupt time does not count as the attempt: it returns what is there, and a later call
    // from task code can still open the output.
    if (m_silent || m_audioTried || InInterrupt())
        return m_audio.get();
    m_audioTried = true;
    std::string error;
    m_audio = AudioOutput::Open(error);
    if (!m_audio) {
        std::fprintf(
            stderr, "audio: no output (%s); the synthesizer, wave output and speaker are silent\n", error.c_str());
        return nullptr;
    }
    m_audio->Add(m_speaker);
    return m_audio.get();
}

void MmSystem::InstallMachineMidi()
{
    if (!m_synth)
        m_synth = std::make_unique<SoftSynth>(*this);
    std::vector<std::unique_ptr<MidiOutPort>> outs;
    // Pushed first, so the synthesizer is device 0 and the ALSA ports follow. The mapper plays on
    // the same synthesizer.
    outs.push_back(std::make_unique<SynthMidiOut>(*m_synth, SynthMidiOut::Role::Device));
    std::vector<std::unique_ptr<MidiInPort>> ins;
    AlsaSequencer::AddPorts(outs, ins);
    m_midi.Install(
        std::move(outs), std::make_unique<SynthMidiOut>(*m_synth, SynthMidiOut::Role::Mapper), std::move(ins));
}

void MmSystem::InstallMachineWave()
{
    std::vector<std::unique_ptr<WaveOutPort>> ports;
    ports.push_back(std::make_unique<AudioWaveOut>(*this));
    m_wave.Install(std::move(ports));
}

void MmSystem::InstallMachineWaveIn()
{
    std::vector<std::unique_ptr<WaveInPort>> ports = AudioWaveIn::MachinePorts();
    // An empty list is still installed, so the search and the message are not repeated on every
    // call.
    if (ports.empty())
        std::fprintf(stderr, "audio: no capture device; recording is refused\n");
    m_waveIn.Install(std::move(ports));
}

void MmSystem::ReleaseTask(HTASK task)
{
    m_midi.ReleaseTask(task);
    m_wave.ReleaseTask(task);
    m_waveIn.ReleaseTask(task);
    m_timers.ReleaseTask(task);
}

void MmSystem::Reset(bool silent)
{
    m_midi.Clear();
    m_wave.Clear();
    m_waveIn.Clear();
    m_timers.Clear();
    m_audio.reset();
    // Only after m_midi is cleared, as its ports hold references to the synthesizer.
    m_synth.reset();
    m_speaker.SetRecorder(nullptr);
    m_speaker.Reset();
    m_settings.reset();
    ForgetDriverErrorTexts();
    m_audioTried = false;
    m_silent = silent;
}

} // namespace platform::mm
