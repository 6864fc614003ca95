#pragma once
// The multimedia side of the desktop: its MIDI and wave devices, the timer's events, the speaker
// and the audio output they share. One per process, as the desktop is. A test desktop installs
// silent test devices; otherwise the machine's devices come on first use.

#include "mm/MidiDevices.h"
#include "mm/MmSettings.h"
#include "mm/PcSpeaker.h"
#include "mm/TimerService.h"
#include "mm/WaveDevices.h"
#include "mm/WaveInDevices.h"

#include <memory>

namespace platform::mm {

class AudioOutput;
class SoftSynth;

class MmSystem {
public:
    static MmSystem& Get();
    ~MmSystem();

    MmSettings& Settings();
    MidiDevices& Midi();
    WaveDevices& Wave();
    // The machine's capture devices come on first use; a test desktop has the ones a test sets.
    WaveInDevices& WaveIn();
    TimerService& Timers() { return m_timers; }
    PcSpeaker& Speaker();
    // The audio output, opened on first use from task code; null when silent (a test desktop, no
    // audio device, or asked at interrupt time before it opened).
    AudioOutput* Audio();

    // Closes the devices `task` opened and kills its timer events, telling it nothing: it was ended.
    void ReleaseTask(HTASK task);

    // Closes everything, drops every device and the audio output, and forgets the settings. With
    // `silent`, nothing is heard and no machine device comes until the next reset.
    void Reset(bool silent);
    // The desktop ends: as Reset, and a silent system stays silent.
    void End() { Reset(m_silent); }

private:
    MmSystem();
    void InstallMachineMidi();
    void InstallMachineWave();
    void InstallMachineWaveIn();

    bool m_silent = false;
    bool m_audioTried = false;
    std::unique_ptr<MmSettings> m_settings;
    std::unique_ptr<AudioOutput> m_audio;
    TimerService m_timers;
    PcSpeaker m_speaker;
    std::unique_ptr<SoftSynth> m_synth;
    WaveDevices m_wave;
    WaveInDevices m_waveIn;
    MidiDevices m_midi;
};

} // namespace platform::mm
