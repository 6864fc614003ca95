#pragma once
// The real software synthesizer for a test, rendering into memory instead of an audio device:
// while one exists the MIDI Mapper and output device 0 play into it, each message sent at
// interrupt time at its stamp plus `latencyMs`. Frame 0 is heard at desktop time 0.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::mm {
class SoftSynth;
class SynthEngine;
}

namespace platform::testing {

class OfflineSynth {
public:
    explicit OfflineSynth(double sampleRate = 44100.0, uint32_t latencyMs = 0);
    ~OfflineSynth();
    OfflineSynth(const OfflineSynth&) = delete;
    OfflineSynth& operator=(const OfflineSynth&) = delete;

    // False, with the reason, when no SoundFont could be loaded.
    bool Loaded() const { return m_engine != nullptr; }
    const std::string& Error() const { return m_error; }
    double SampleRate() const { return m_sampleRate; }

    // The next `frames` stereo frames, interleaved.
    std::vector<float> Render(size_t frames);

private:
    double m_sampleRate;
    size_t m_framesDone = 0;
    std::string m_error;
    std::unique_ptr<mm::SynthEngine> m_engine;
    std::unique_ptr<mm::SoftSynth> m_synth;
};

} // namespace platform::testing
