#pragma once
// The machine's audio output (SDL2): one float stereo stream into which the synthesizer, the
// speaker and wave output are mixed on SDL's audio thread. Knows which desktop time each frame will
// be heard at, so sources can place their events.

#include "mm/AudioSource.h"
#include "mm/SdlAudio.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::mm {

class AudioOutput {
public:
    // Null, with the reason in `error`, when there is no audio device.
    [[nodiscard]] static std::unique_ptr<AudioOutput> Open(std::string& error);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    [[nodiscard]] double SampleRate() const { return m_sampleRate; }
    void Add(AudioSource& source);
    // When it returns the source is not being mixed and will not be.
    void Remove(AudioSource& source);

private:
    AudioOutput() = default;
    static void Callback(void* self, uint8_t* stream, int bytes);
    void Fill(float* stereo, size_t frames);

    SdlAudio m_sdl;
    uint32_t m_device = 0;
    double m_sampleRate = 0;
    double m_deviceDelayMs = 0;
    std::chrono::steady_clock::time_point m_epoch; // desktop time 0 on the steady clock
    std::mutex m_mutex;
    std::vector<AudioSource*> m_sources;
    uint64_t m_framesOut = 0;
    double m_anchorMs = 0; // desktop time of frame m_anchorFrame
    uint64_t m_anchorFrame = 0;
    bool m_anchored = false;
};

} // namespace platform::mm
